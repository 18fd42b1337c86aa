# Installs the build into a fresh DESTDIR with prefix /usr and checks that the
# files a user needs are there, that the installed curvella-cli finds its
# picture module, and that the desktop entry and MIME package are valid.
# -DBUILD_DIR=... -DDEST=... -DUI=ON|OFF
file(REMOVE_RECURSE "${DEST}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${DEST}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()
set(root "${DEST}/usr")

set(required
    bin/curvella-cli
    share/curvella/langs/ru.lng
    share/doc/curvella/copyright
    share/curvella/examples/example.cprj
    share/curvella/examples/data/decay.csv)
if(UI)
  list(APPEND required
       bin/curvella
       lib/curvella/curvella-cli-export.so
       share/applications/curvella.desktop
       share/mime/packages/curvella.xml
       share/icons/hicolor/scalable/apps/curvella.svg
       share/icons/hicolor/scalable/mimetypes/application-x-curvella-project.svg
       share/curvella/help/help.css
       share/curvella/help/img/main-window.png
       share/curvella/help/img/main-window-ru.png)
  foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND required share/icons/hicolor/${size}x${size}/apps/curvella.png)
  endforeach()
  foreach(lang en ru)
    foreach(page index getting-started curvella-cli add-formula add-sample add-table edit-copy find-delta find-dev
                 find-max find-mean find-min find-wnd func-despike func-flip func-invert func-move func-norm
                 func-scale func-trim prog-prop plot-variance fit read-files scripts)
      list(APPEND required share/curvella/help/${lang}/${page}.html)
    endforeach()
  endforeach()
endif()
set(missing "")
foreach(f IN LISTS required)
  if(NOT EXISTS "${root}/${f}")
    string(APPEND missing "  ${f}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "missing after install into ${root}:\n${missing}")
endif()
# Nothing of the build tree leaks into the prefix.
file(GLOB_RECURSE stray RELATIVE "${root}" "${root}/*CMakeFiles*" "${root}/*.o" "${root}/*.a")
if(stray)
  message(FATAL_ERROR "build files installed: ${stray}")
endif()

# The installed programs use no file of the build tree.
execute_process(COMMAND "${root}/bin/curvella-cli" --no-settings -c "formula \"Y = X*X\" min=0 max=1 step=0.1; export ${DEST}/square.png width=64 height=48"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(UI)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${DEST}/square.png")
    message(FATAL_ERROR "installed curvella-cli could not export (${rc}): ${out}${err}")
  endif()
elseif(NOT rc EQUAL 0 AND NOT err MATCHES "Pictures are not available")
  message(FATAL_ERROR "installed curvella-cli failed (${rc}): ${out}${err}")
endif()

if(UI)
  find_program(VALIDATE desktop-file-validate)
  if(VALIDATE)
    execute_process(COMMAND "${VALIDATE}" "${root}/share/applications/curvella.desktop" RESULT_VARIABLE rc
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
      message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
    endif()
  endif()
  find_program(UPDATE_MIME update-mime-database)
  if(UPDATE_MIME)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${root}/share" "${UPDATE_MIME}" "${root}/share/mime" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
      message(FATAL_ERROR "update-mime-database: ${out}${err}")
    endif()
    file(READ "${root}/share/mime/globs2" globs)
    if(NOT globs MATCHES "application/x-curvella-project:\\*\\.cprj" OR
       NOT globs MATCHES "application/x-curvella-project-compressed:\\*\\.cprjz")
      message(FATAL_ERROR "project types not registered: ${globs}")
    endif()
  endif()
endif()
