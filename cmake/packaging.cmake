# Installing the tools: the layout of the Debian package (debian/rules),
# that of the Windows archive from the windows presets and that of the
# FreeDOS package from the dos presets, which packaging/pack turns into
# their archives.
include(GNUInstallDirs)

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

# The version of this build's packages, which their names and texts give:
# the release's, or a later commit's (packaging/pack).
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/pack version
                OUTPUT_VARIABLE build_version OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE version_failed)
if(version_failed OR NOT build_version)
  set(build_version ${PROJECT_VERSION})
endif()

# A text of the tree installed as DOS and Windows users read it: the
# build's version for @VERSION@, the Windows target's name (x64, x86)
# for @WINDOWS_TARGET@, CR LF line ends, under the name given.
function(install_text source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${PROJECT_SOURCE_DIR}/${source} content)
  string(REPLACE "@VERSION@" "${build_version}" content "${content}")
  string(REPLACE "@WINDOWS_TARGET@" "${SUNDIAL_WINDOWS_TARGET}" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${PROJECT_BINARY_DIR}/texts/${target} "${content}")
  get_filename_component(folder ${target} DIRECTORY)
  if(NOT folder)
    set(folder .)
  endif()
  install(FILES ${PROJECT_BINARY_DIR}/texts/${target} DESTINATION ${folder})
endfunction()

# Every example ships: the sh scripts in the .deb, the cmd batch files in
# the Windows archive, the COMMAND.COM ones in the FreeDOS package.
file(GLOB example_scripts ${PROJECT_SOURCE_DIR}/examples/*.sh)
file(GLOB example_batch_files ${PROJECT_SOURCE_DIR}/examples/*.bat)

if(SUNDIAL_DOS)
  # A FreeDOS package: the programs in BIN, the guide, the license and the
  # examples in DOC/SUNDIAL, the description in APPINFO; 8.3 names in upper
  # case, texts in ASCII with CR LF.
  foreach(tool ${tools})
    install(FILES $<TARGET_FILE:${tool}> DESTINATION BIN RENAME ${tool_${tool}_dos_name}.COM)
  endforeach()
  install_text(packaging/README-DOS.txt DOC/SUNDIAL/README.TXT)
  install_text(LICENSE DOC/SUNDIAL/LICENSE.TXT)
  install_text(packaging/sundial.lsm APPINFO/SUNDIAL.LSM)
  file(GLOB dos_examples ${PROJECT_SOURCE_DIR}/examples/dos/*.BAT)
  install(FILES ${dos_examples} DESTINATION DOC/SUNDIAL)
  return()
endif()

if(WIN32)
  # The archive holds the programs at its top and the texts in CR LF, as
  # Windows editors expect them.
  install(TARGETS ${tools} RUNTIME DESTINATION .)
  # README.txt is a plain-text guide of its own, in ASCII, for Windows users.
  install_text(packaging/README.txt README.txt)
  install_text(LICENSE LICENSE.txt)
  install(FILES ${example_batch_files} DESTINATION examples)
  if(SUNDIAL_WEEK_PAGE)
    install(FILES ${SUNDIAL_WEEK_PAGE} DESTINATION . RENAME week.html)
  endif()
  return()
endif()

set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/sundial-tools)
install(TARGETS ${tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${example_scripts} DESTINATION ${docdir}/examples)
install(FILES README.md DESTINATION ${docdir})
if(SUNDIAL_WEEK_PAGE)
  # One of the tools, not their documentation: where a system that leaves
  # the docs out (rpm --excludedocs, dpkg's path-exclude of
  # /usr/share/doc) still installs it. So it is not registered with
  # doc-base either, which takes only the docs folder's files.
  install(FILES ${SUNDIAL_WEEK_PAGE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/sundial-tools
          RENAME week.html)
endif()

set(pages ${tools})
list(TRANSFORM pages PREPEND man/)
list(TRANSFORM pages APPEND .1)
install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The Debian package's copyright file (debian/copyright) and its
# changelog come from debhelper, which compresses the pages too.
if(NOT SUNDIAL_DEBIAN)
  install(FILES LICENSE DESTINATION ${docdir})
endif()
