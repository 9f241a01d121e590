# What `cmake --install` puts where a Linux desktop finds it, and the help document beside the
# program in the build tree, where the program looks for it first.
include(GNUInstallDirs)

set(TAVLERO_HELP_SOURCE ${PROJECT_SOURCE_DIR}/docs/help/help.html)
set(TAVLERO_MAN_PAGE ${PROJECT_SOURCE_DIR}/docs/man/tavlero-scan.1)

if(TARGET tavlero-scan)
  install(TARGETS tavlero-scan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${TAVLERO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET tavlero)
  # Copied again whenever the source changes, so a build tree's program opens the current guide.
  get_target_property(program_dir tavlero RUNTIME_OUTPUT_DIRECTORY)
  if(NOT program_dir)
    get_target_property(program_dir tavlero BINARY_DIR)
  endif()
  add_custom_command(
    OUTPUT ${program_dir}/help.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAVLERO_HELP_SOURCE} ${program_dir}/help.html
    DEPENDS ${TAVLERO_HELP_SOURCE}
    COMMENT "Putting help.html beside tavlero"
    VERBATIM)
  add_custom_target(tavlero_help ALL DEPENDS ${program_dir}/help.html)
  add_dependencies(tavlero tavlero_help)

  install(TARGETS tavlero RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The program's compiled-in fallback (app/CMakeLists.txt) names this same place.
  install(FILES ${TAVLERO_HELP_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/tavlero)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/tavlero.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size IN ITEMS 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/images/tavlero-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tavlero.png)
  endforeach()
endif()
