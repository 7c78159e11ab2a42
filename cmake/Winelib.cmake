# Helpers that turn sources into Winelib component modules and GoogleTest
# programs that CTest runs under wine64.
#
#   tavuro_module(Name SPEC file.spec SOURCES ... [RESOURCES x.rc ...]
#                 [MODULES Afx ...] [LIBS elf-libs ...] [INCLUDES dirs ...]
#                 [NO_GNU_UNIQUE] [NO_APP_DIR] [OUTPUT_DIR dir] [FILE_NAME File])
#     builds "name.dll.so" (lower case, as Wine looks it up), the PE stub
#     "Name.dll" and the import library "libName.a". FILE_NAME names the module
#     files when they must differ from the target (test stand-ins of a real
#     module: "file.dll.so" and "File.dll", import library still "libName.a").
#     MODULES are other
#     component modules whose C++ classes this one uses: they are linked as ELF
#     dependencies and through their import libraries, so Wine loads them as
#     modules first (their DllMain runs, their resources are found).
#
#   tavuro_test(Name SOURCES ... [MODULES ...] [LIBS ...] [RESOURCES ...]
#               [XVFB] [OWN_PREFIX] [UI_HELPERS] [TIMEOUT s] [LABELS ...]
#               [ENV VAR=value ...])
#     builds a GoogleTest program and registers it with CTest; the runner sets
#     WINEPREFIX, WINEDLLPATH and WINEDEBUG and, with XVFB, starts a display.
#     UI_HELPERS links the window-test helpers of testing/ui
#     (WindowTestHelpers.h); with Afx among MODULES their pump walks the
#     class layer's PreTranslateMessage chain.
#
#   tavuro_program(Name SOURCES ... [MODULES ...] [LIBS ...]
#                  [TEST_ARGS args ... [TEST_TIMEOUT s] [TEST_ENV VAR=value ...] [XVFB]])
#     a Winelib console program (benchmarks, demos, test helpers). With
#     TEST_ARGS, CTest also runs it with those arguments through the test
#     runner (XVFB: on a display of its own), and its exit code is the
#     result (a fuzz run, say).
#
#   tavuro_executable(Name SOURCES ... [RESOURCES ...] [MODULES ...] [LIBS ...]
#                     [WINDOWS])
#     a program of the application itself, placed in the application folder
#     as "Name.exe.so" (run it with wine64 by that path; its module file name
#     then lies in the application folder). WINDOWS makes it a GUI program.

set(TAVURO_APP_DIR ${CMAKE_BINARY_DIR}/app CACHE INTERNAL "Application folder")
set(TAVURO_LIB_DIR ${CMAKE_BINARY_DIR}/lib CACHE INTERNAL "Import libraries")
set(TAVURO_BIN_DIR ${CMAKE_BINARY_DIR}/bin CACHE INTERNAL "Test and tool programs")
set(TAVURO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE INTERNAL "Wine prefix of this build")
# The test plug-ins (testing/plugins), outside the application folder: a test
# copies the stubs it wants into its plug-ins folder and finds their code
# through WINEDLLPATH.
set(TAVURO_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/testing/plugins/modules CACHE INTERNAL "Test plug-in modules")
file(MAKE_DIRECTORY ${TAVURO_APP_DIR} ${TAVURO_LIB_DIR} ${TAVURO_BIN_DIR})

set(WINEBUILD ${WINE_TOOLS_DIR}/winebuild)
set(WRC ${WINE_TOOLS_DIR}/wrc)
set(WINE64 ${WINE_TOOLS_DIR}/wine64)
set(TAVURO_WINE_RUNNER ${CMAKE_SOURCE_DIR}/testing/wine-run.sh)

# Flags every Winelib object of the project is compiled with.
add_library(tavuro_flags INTERFACE)
target_compile_options(tavuro_flags INTERFACE
  -m64 -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  -fvisibility=default)
target_compile_definitions(tavuro_flags INTERFACE
  NOMINMAX UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
target_include_directories(tavuro_flags INTERFACE ${CMAKE_SOURCE_DIR})
target_link_options(tavuro_flags INTERFACE -m64)

# Compiles .rc files with wrc; the resulting .res files are linked by wineg++.
function(_tavuro_resources out_var)
  set(res_files)
  foreach(rc ${ARGN})
    get_filename_component(rc_abs ${rc} ABSOLUTE)
    get_filename_component(rc_dir ${rc_abs} DIRECTORY)
    get_filename_component(rc_name ${rc} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${rc_dir})
    string(REPLACE "/" "_" rel_id "${rel}")
    set(res ${CMAKE_CURRENT_BINARY_DIR}/${rel_id}_${rc_name}.res)
    # wrc writes no dependency file and Ninja ignores IMPLICIT_DEPENDS: every
    # file below the .rc's folder that a template may include or name counts.
    file(GLOB_RECURSE rc_inputs CONFIGURE_DEPENDS
         ${rc_dir}/*.rc ${rc_dir}/*.html ${rc_dir}/*.htm ${rc_dir}/*.css ${rc_dir}/*.bmp
         ${rc_dir}/*.ico ${rc_dir}/*.cur ${rc_dir}/*.png ${rc_dir}/*.gif)
    add_custom_command(OUTPUT ${res}
      COMMAND ${WRC} -m64 --nostdinc -I${rc_dir} -I${CMAKE_SOURCE_DIR} -I/usr/include/wine/wine/windows
              -DRC_INVOKED -o ${res} ${rc_abs}
      DEPENDS ${rc_abs} ${rc_inputs}
      WORKING_DIRECTORY ${rc_dir}
      COMMENT "wrc ${rc}")
    list(APPEND res_files ${res})
  endforeach()
  set(${out_var} ${res_files} PARENT_SCOPE)
endfunction()

# Links a target against component modules (ELF dependency + import library).
function(_tavuro_link_modules target)
  foreach(dep ${ARGN})
    add_dependencies(${target} ${dep})
    target_link_libraries(${target} PRIVATE ${dep} ${TAVURO_LIB_DIR}/lib${dep}.a)
    get_target_property(dep_includes ${dep} TAVURO_PUBLIC_INCLUDES)
    if(dep_includes)
      target_include_directories(${target} PRIVATE ${dep_includes})
    endif()
  endforeach()
endfunction()

function(tavuro_module name)
  cmake_parse_arguments(M "NO_GNU_UNIQUE;NO_APP_DIR" "SPEC;OUTPUT_DIR;FILE_NAME"
    "SOURCES;RESOURCES;MODULES;LIBS;INCLUDES;PUBLIC_INCLUDES" ${ARGN})
  if(NOT M_SPEC)
    message(FATAL_ERROR "tavuro_module(${name}): SPEC is required")
  endif()
  set(file_name ${name})
  if(M_FILE_NAME)
    set(file_name ${M_FILE_NAME})
  endif()
  string(TOLOWER ${file_name} lower)
  get_filename_component(spec ${M_SPEC} ABSOLUTE)
  set(out_dir ${TAVURO_APP_DIR})
  if(M_OUTPUT_DIR)
    set(out_dir ${M_OUTPUT_DIR})
  endif()
  _tavuro_resources(res_files ${M_RESOURCES})

  add_library(${name} SHARED ${M_SOURCES} ${res_files})
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME "${lower}.dll" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${out_dir}
    TAVURO_PUBLIC_INCLUDES "${M_PUBLIC_INCLUDES}"
    LINK_DEPENDS ${spec})
  target_link_libraries(${name} PRIVATE tavuro_flags ${M_LIBS})
  target_include_directories(${name} PRIVATE ${M_INCLUDES} ${M_PUBLIC_INCLUDES})
  target_link_options(${name} PRIVATE -shared ${spec} ${res_files}
    "-Wl,-soname,${lower}.dll.so" "-Wl,-rpath,\$ORIGIN")
  if(M_NO_GNU_UNIQUE)
    # Without this, GCC's unique symbols pin the module in memory and
    # FreeLibrary never unloads it.
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
  endif()
  _tavuro_link_modules(${name} ${M_MODULES})

  # The PE stub that LoadLibraryW opens by full path.
  # The stub carries the module's resources too, so that file-version reads
  # of Name.dll (GetFileVersionInfo opens the file on disk) find them.
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${WINEBUILD} -m64 --dll --fake-module -E ${spec} -F ${file_name}.dll -o ${out_dir}/${file_name}.dll ${res_files}
    COMMENT "PE stub ${file_name}.dll")
  # The import library other modules link to load this one as a module.
  set(implib ${TAVURO_LIB_DIR}/lib${name}.a)
  add_custom_command(OUTPUT ${implib}
    COMMAND ${WINEBUILD} -m64 -w --implib -o ${implib} -E ${spec}
    DEPENDS ${spec}
    COMMENT "import library lib${name}.a")
  add_custom_target(${name}_implib DEPENDS ${implib})
  add_dependencies(${name} ${name}_implib)
endfunction()

# What the runner and the programs it runs need to know, for every test.
set(TAVURO_TEST_ENVIRONMENT
  "WINEPREFIX=${TAVURO_WINEPREFIX};TAVURO_APP_DIR=${TAVURO_APP_DIR};TAVURO_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAVURO_BINARY_DIR=${CMAKE_BINARY_DIR};WINE64=${WINE64}")

function(tavuro_test name)
  cmake_parse_arguments(T "XVFB;OWN_PREFIX;NO_TEST;UI_HELPERS" "TIMEOUT"
    "SOURCES;RESOURCES;MODULES;LIBS;INCLUDES;LABELS;ENV" ${ARGN})
  _tavuro_resources(res_files ${T_RESOURCES})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/testing/main/TestMain.cpp ${res_files})
  set_target_properties(${name} PROPERTIES
    SUFFIX ".exe" RUNTIME_OUTPUT_DIRECTORY ${TAVURO_BIN_DIR})
  set(ui_helpers)
  if(T_UI_HELPERS)
    set(ui_helpers tavuro_ui_testing)
    if("Afx" IN_LIST T_MODULES)
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:tavuro_ui_testing_afx>)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE tavuro_flags ${T_LIBS} ${ui_helpers} ntdll gmock gtest pthread)
  target_include_directories(${name} PRIVATE ${T_INCLUDES} ${CMAKE_SOURCE_DIR}/testing/include)
  target_link_options(${name} PRIVATE -mconsole ${res_files} "-Wl,-rpath,${TAVURO_APP_DIR}")
  _tavuro_link_modules(${name} ${T_MODULES})
  add_dependencies(${name} app_data)
  if(T_NO_TEST)
    return()
  endif()
  # The runner checks GoogleTest's own result, not only the exit code.
  set(runner_args --gtest)
  if(T_XVFB)
    list(APPEND runner_args --xvfb)
  endif()
  if(T_OWN_PREFIX)
    # For programs that change prefix-wide state (key containers, say)
    # which other test programs running at the same time also use.
    list(APPEND runner_args --own-prefix)
  endif()
  add_test(NAME ${name}
    COMMAND ${TAVURO_WINE_RUNNER} ${runner_args} ${TAVURO_BIN_DIR}/${name}.exe.so)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${TAVURO_TEST_ENVIRONMENT};${T_ENV}"
    LABELS "${T_LABELS}")
endfunction()

# A program run by hand or by a benchmark script, or as a test (TEST_ARGS).
function(tavuro_program name)
  cmake_parse_arguments(P "CONSOLE;XVFB" "TEST_TIMEOUT" "SOURCES;RESOURCES;MODULES;LIBS;INCLUDES;TEST_ARGS;TEST_ENV" ${ARGN})
  _tavuro_resources(res_files ${P_RESOURCES})
  add_executable(${name} ${P_SOURCES} ${res_files})
  set_target_properties(${name} PROPERTIES SUFFIX ".exe" RUNTIME_OUTPUT_DIRECTORY ${TAVURO_BIN_DIR})
  target_link_libraries(${name} PRIVATE tavuro_flags ${P_LIBS})
  target_include_directories(${name} PRIVATE ${P_INCLUDES} ${CMAKE_SOURCE_DIR}/testing/include)
  target_link_options(${name} PRIVATE -mconsole ${res_files} "-Wl,-rpath,${TAVURO_APP_DIR}")
  _tavuro_link_modules(${name} ${P_MODULES})
  if(P_TEST_ARGS)
    add_dependencies(${name} app_data)
    set(runner_args)
    if(P_XVFB)
      list(APPEND runner_args --xvfb)
    endif()
    add_test(NAME ${name}
      COMMAND ${TAVURO_WINE_RUNNER} ${runner_args} ${TAVURO_BIN_DIR}/${name}.exe.so ${P_TEST_ARGS})
    if(NOT P_TEST_TIMEOUT)
      set(P_TEST_TIMEOUT 600)
    endif()
    set_tests_properties(${name} PROPERTIES
      TIMEOUT ${P_TEST_TIMEOUT}
      ENVIRONMENT "${TAVURO_TEST_ENVIRONMENT};${P_TEST_ENV}")
  endif()
endfunction()

# A program of the application, in the application folder beside the modules.
function(tavuro_executable name)
  cmake_parse_arguments(E "WINDOWS" "" "SOURCES;RESOURCES;MODULES;LIBS;INCLUDES" ${ARGN})
  _tavuro_resources(res_files ${E_RESOURCES})
  add_executable(${name} ${E_SOURCES} ${res_files})
  set_target_properties(${name} PROPERTIES SUFFIX ".exe" RUNTIME_OUTPUT_DIRECTORY ${TAVURO_APP_DIR})
  target_link_libraries(${name} PRIVATE tavuro_flags ${E_LIBS})
  target_include_directories(${name} PRIVATE ${E_INCLUDES})
  if(E_WINDOWS)
    set(subsystem -mwindows)
  else()
    set(subsystem -mconsole)
  endif()
  target_link_options(${name} PRIVATE ${subsystem} ${res_files} "-Wl,-rpath,\$ORIGIN")
  _tavuro_link_modules(${name} ${E_MODULES})
endfunction()
