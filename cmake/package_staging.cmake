# Run by cpack once the files to package are staged: every directory gets
# mode 755, whatever the umask of whoever runs cpack left. The files have
# their modes from the install already (644, and 755 for the programs).
file(GLOB_RECURSE zoze_staged LIST_DIRECTORIES true
     "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS zoze_staged ITEMS "${CPACK_TEMPORARY_DIRECTORY}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
         OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
