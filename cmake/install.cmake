# What an install puts where; packaging/make-packages stages it for the
# packages. Linux: the programs in bin/ and their manual pages. Windows: one
# folder with the programs, README.txt (the manual for Windows, as shipped:
# CR LF, ASCII; the manual pages, written for Linux, stay out) and the demo
# home that README.txt's first steps run the tool on.
include(GNUInstallDirs)
if(WIN32)
  install(TARGETS do_zoze do_zoze_preview RUNTIME DESTINATION .)
  install(FILES ${zoze_manual_dir}/README.txt DESTINATION .)
  install(FILES demo/home/AREAFILE.KVX demo/home/AREAFILE.KV
                demo/home/FILEBONE.NA DESTINATION demo/home)
else()
  install(TARGETS do_zoze do_zoze_preview)
  install(FILES ${zoze_manual_dir}/do_zoze.1 ${zoze_manual_dir}/do_zoze_preview.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
