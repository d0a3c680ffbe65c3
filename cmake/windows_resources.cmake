# Gives each Windows program its resources (cmake/windows_program.rc.in):
# an application manifest and a version resource, both from the project's
# name and version.
enable_language(RC)

# "1.1" as the four numbers of a version resource and of a manifest.
set(zoze_version_parts "${PROJECT_VERSION_MAJOR}" "${PROJECT_VERSION_MINOR}"
    "${PROJECT_VERSION_PATCH}" "${PROJECT_VERSION_TWEAK}")
set(zoze_version_numbers)
foreach(part IN LISTS zoze_version_parts)
  if(part STREQUAL "")
    set(part 0)
  endif()
  list(APPEND zoze_version_numbers ${part})
endforeach()
list(JOIN zoze_version_numbers "," zoze_version_words)
list(JOIN zoze_version_numbers "." zoze_version_dotted)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zoze_manifest_arch amd64)
else()
  set(zoze_manifest_arch x86)
endif()

function(zoze_windows_resources target description)
  set(zoze_program ${target})
  set(zoze_description ${description})
  set(zoze_manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_program.manifest.in
                 ${zoze_manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads the manifest; a change to it alone must rebuild the .rc.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${zoze_manifest})
endfunction()

zoze_windows_resources(do_zoze
  "Updates a file-echo manager's area descriptions from an area list")
zoze_windows_resources(do_zoze_preview
  "Shows what do_zoze would change in a file-echo manager's area descriptions")
