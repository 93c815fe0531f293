# Installing the tools: the layout of the Debian package from the package
# preset, that of the Windows archive from the windows presets.
# packaging/pack turns an install of them into the package or the archive.
include(GNUInstallDirs)

# The tools come from cmake/tools.tsv. SUNWEEK.COM takes more than the
# 12 KB a .COM of these tools may: it is built and tested, not packaged.
# The week page goes into the .deb and the Windows archive from the
# web-package build (tools/package builds it first).
set(SUNDIAL_WEEK_PAGE "" CACHE FILEPATH "The week page to package, as the web-package preset builds it")
if(SUNDIAL_WEEK_PAGE AND NOT EXISTS ${SUNDIAL_WEEK_PAGE})
  message(FATAL_ERROR "No week page at ${SUNDIAL_WEEK_PAGE}: build it first with "
                      "cmake --workflow --preset web-package")
endif()
if(SUNDIAL_WEB)
  return()
endif()

set(dos_tools ${tools})
list(REMOVE_ITEM dos_tools sunweek)
set(example_scripts greeting backup-window daylight-note office-hours clock-forward check-line)
set(example_batch_files greeting backup-window daylight-note levels clock-forward check-line)

if(SUNDIAL_DOS)
  # A FreeDOS package: the programs in BIN, the guide, the license and the
  # examples in DOC/SUNDIAL, the description in APPINFO; 8.3 names in upper
  # case, texts in ASCII with CR LF.
  foreach(tool ${dos_tools})
    install(FILES $<TARGET_FILE:${tool}> DESTINATION BIN RENAME ${tool_${tool}_dos_name}.COM)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    packaging/README-DOS.txt packaging/sundial.lsm LICENSE)
  foreach(text packaging/README-DOS.txt:DOC/SUNDIAL/README.TXT LICENSE:DOC/SUNDIAL/LICENSE.TXT
               packaging/sundial.lsm:APPINFO/SUNDIAL.LSM)
    string(REPLACE ":" ";" text ${text})
    list(GET text 0 source)
    list(GET text 1 target)
    file(READ ${PROJECT_SOURCE_DIR}/${source} content)
    string(REPLACE "@VERSION@" "${PROJECT_VERSION}" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${PROJECT_BINARY_DIR}/dos/${target} "${content}")
    get_filename_component(folder ${target} DIRECTORY)
    install(FILES ${PROJECT_BINARY_DIR}/dos/${target} DESTINATION ${folder})
  endforeach()
  file(GLOB dos_examples ${PROJECT_SOURCE_DIR}/examples/dos/*.BAT)
  install(FILES ${dos_examples} DESTINATION DOC/SUNDIAL)
  return()
endif()

if(WIN32)
  # The archive holds the programs at its top and the texts in CR LF, as
  # Windows editors expect them.
  install(TARGETS ${tools} RUNTIME DESTINATION .)
  # README.txt is a plain-text guide of its own, in ASCII, for Windows users.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/README.txt LICENSE)
  foreach(text packaging/README.txt LICENSE)
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "@VERSION@" "${PROJECT_VERSION}" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(stem ${text} NAME_WE)
    file(WRITE ${PROJECT_BINARY_DIR}/${stem}.txt "${content}")
    install(FILES ${PROJECT_BINARY_DIR}/${stem}.txt DESTINATION .)
  endforeach()
  list(TRANSFORM example_batch_files PREPEND ${PROJECT_SOURCE_DIR}/examples/)
  list(TRANSFORM example_batch_files APPEND .bat)
  install(FILES ${example_batch_files} DESTINATION examples)
  if(SUNDIAL_WEEK_PAGE)
    install(FILES ${SUNDIAL_WEEK_PAGE} DESTINATION .)
  endif()
  return()
endif()

set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/sundial-tools)
install(TARGETS ${tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(TRANSFORM example_scripts PREPEND ${PROJECT_SOURCE_DIR}/examples/)
list(TRANSFORM example_scripts APPEND .sh)
install(FILES ${example_scripts} DESTINATION ${docdir}/examples)
install(FILES README.md DESTINATION ${docdir})
if(SUNDIAL_WEEK_PAGE)
  install(FILES ${SUNDIAL_WEEK_PAGE} DESTINATION ${docdir})
  if(SUNDIAL_DEBIAN)
    # Registered with doc-base, whose trigger lists it for documentation
    # browsers.
    install(FILES packaging/doc-base DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc-base
            RENAME sundial-tools-week)
  endif()
endif()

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
