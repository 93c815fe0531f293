# Installing the tools and packing them: a Debian package from the package
# preset, a Windows archive from the windows presets.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME sundial-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Sundial tools authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exit codes from the date and the time of day for scripts")
set(tools sundial dstflag clockshift)
set(example_scripts greeting backup-window daylight-note)
set(example_batch_files greeting backup-window daylight-note levels clock-forward)

if(WIN32)
  # The archive holds the programs at its top and the texts in CR LF, as
  # Windows editors expect them.
  install(TARGETS ${tools} RUNTIME DESTINATION .)
  # README.txt is a plain-text guide of its own, in ASCII, for Windows users.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/README.txt LICENSE)
  foreach(text packaging/README.txt LICENSE)
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(stem ${text} NAME_WE)
    file(WRITE ${PROJECT_BINARY_DIR}/${stem}.txt "${content}")
    install(FILES ${PROJECT_BINARY_DIR}/${stem}.txt DESTINATION .)
  endforeach()
  list(TRANSFORM example_batch_files PREPEND ${PROJECT_SOURCE_DIR}/examples/)
  list(TRANSFORM example_batch_files APPEND .bat)
  install(FILES ${example_batch_files} DESTINATION examples)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME sundial-tools-${PROJECT_VERSION}-windows-x64)
  include(CPack)
  return()
endif()

set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/sundial-tools)
install(TARGETS ${tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(TRANSFORM example_scripts PREPEND ${PROJECT_SOURCE_DIR}/examples/)
list(TRANSFORM example_scripts APPEND .sh)
install(FILES ${example_scripts} DESTINATION ${docdir}/examples)
install(FILES README.md DESTINATION ${docdir})

set(pages ${tools})
list(TRANSFORM pages PREPEND man/)
list(TRANSFORM pages APPEND .1)
if(NOT SUNDIAL_DEBIAN)
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES LICENSE DESTINATION ${docdir})
  return()
endif()

# Debian's layout: pages and changelog compressed with gzip -9n, the
# license as a machine-readable copyright file.
set(packed ${PROJECT_BINARY_DIR}/packed)
set(packed_pages)
foreach(source ${pages} packaging/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${packed}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packed}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${packed}/${name}.gz
    DEPENDS ${source})
  if(source IN_LIST pages)
    list(APPEND packed_pages ${packed}/${name}.gz)
  endif()
endforeach()
add_custom_target(packed_texts ALL DEPENDS ${packed_pages} ${packed}/changelog.gz)
install(FILES ${packed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packed}/changelog.gz packaging/copyright DESTINATION ${docdir})
# Debian strips the compiler's notes as well as the symbols.
foreach(tool ${tools})
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
    \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${tool} COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_NAME sundial-tools)
set(CPACK_DEBIAN_FILE_NAME sundial-tools_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sundial tools authors <sundial-tools@example.org>")
# CPack indents each line by one blank and turns an empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Three small command-line tools that shell scripts and batch files call to
branch on the date and the time of day through their exit code:

 * sundial returns the quarter hour, day, weekday, month, year, hour or
   minute, or the level of the first weekly time window (such as
   WK:0800-1700) that holds the present moment;
 * dstflag returns 1 while daylight-saving time is in effect by its date
   rule, else 0;
 * clockshift moves the system clock forward or back by whole hours.

Each answers through its exit status and shows what it read on the
terminal, never on standard output.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
