# Gives each Windows program its resources (cmake/windows_program.rc.in):
# an application manifest and a version resource, both from the project's
# name and version, whose four numbers ("1.1" is 1,1,0,0) both need.
enable_language(RC)
set(zoze_version_numbers)
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND zoze_version_numbers 0)
  else()
    list(APPEND zoze_version_numbers ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN zoze_version_numbers "," zoze_version_words)
list(JOIN zoze_version_numbers "." zoze_version_dotted)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zoze_manifest_arch amd64)
else()
  set(zoze_manifest_arch x86)
endif()

function(zoze_windows_resources zoze_program zoze_description)
  set(zoze_manifest ${CMAKE_CURRENT_BINARY_DIR}/${zoze_program}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${zoze_program}.rc)
  configure_file(cmake/windows_program.manifest.in ${zoze_manifest} @ONLY)
  configure_file(cmake/windows_program.rc.in ${rc} @ONLY)
  target_sources(${zoze_program} PRIVATE ${rc})
  # windres reads the manifest; a change to it alone must rebuild the .rc.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${zoze_manifest})
endfunction()
zoze_windows_resources(do_zoze
  "Updates a file-echo manager's area descriptions from an area list")
zoze_windows_resources(do_zoze_preview
  "Shows what do_zoze would change in a file-echo manager's area descriptions")
