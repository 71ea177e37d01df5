# The layer machinery: declarations (zp_declare_layer and zp_declare_room, used by
# cmake/Layers.cmake), the closure of a layer, the library targets, the test suites and the table
# the layer test reads. Included by the main build and by the fuzz build.

# zp_declare_layer(NAME [DEPS layer...] [PACKAGES target...]): records a layer after the ones
# already declared. Every DEPS entry must already be declared.
function(zp_declare_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;PACKAGES" ${ARGN})
  get_property(declared GLOBAL PROPERTY ZP_LAYERS)
  if(name IN_LIST declared)
    message(FATAL_ERROR "Layer ${name} is declared twice")
  endif()
  foreach(dep ${ARG_DEPS})
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "Layer ${name} uses ${dep}, which is not declared below it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZP_LAYERS ${name})
  set_property(GLOBAL PROPERTY ZP_LAYER_${name}_DEPS ${ARG_DEPS})
  set_property(GLOBAL PROPERTY ZP_LAYER_${name}_PACKAGES ${ARG_PACKAGES})
endfunction()

# zp_declare_room(LAYER/ROOM [USES LAYER/ROOM...]): records a room of a declared layer, the files
# under src/LAYER/ROOM. A room may include its own headers, those of the rooms of its layer it names
# (each declared above it, so rooms of a layer point one way only) and those of the layers its layer
# uses; nothing else of its own layer. A layer that has rooms keeps no files outside them.
function(zp_declare_room name)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  if(NOT name MATCHES "^([a-z_]+)/([a-z_]+)$")
    message(FATAL_ERROR "Room ${name} is not named LAYER/ROOM")
  endif()
  set(layer ${CMAKE_MATCH_1})
  get_property(declared GLOBAL PROPERTY ZP_LAYERS)
  if(NOT layer IN_LIST declared)
    message(FATAL_ERROR "Room ${name} belongs to ${layer}, which is not a declared layer")
  endif()
  get_property(rooms GLOBAL PROPERTY ZP_LAYER_${layer}_ROOMS)
  if(name IN_LIST rooms)
    message(FATAL_ERROR "Room ${name} is declared twice")
  endif()
  foreach(used ${ARG_USES})
    if(NOT used IN_LIST rooms)
      message(FATAL_ERROR "Room ${name} uses ${used}, which is not a room of ${layer} declared above it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZP_LAYER_${layer}_ROOMS ${name})
  set_property(GLOBAL PROPERTY ZP_ROOM_${name}_USES ${ARG_USES})
endfunction()

# zp_layer_closure(OUT layer...): the given layers (a zp_ prefix is dropped) and every layer they
# use, in declaration order, lowest first.
function(zp_layer_closure out)
  set(pending)
  foreach(layer ${ARGN})
    string(REGEX REPLACE "^zp_" "" layer "${layer}")
    list(APPEND pending ${layer})
  endforeach()
  set(reached)
  while(pending)
    list(POP_FRONT pending layer)
    if(NOT layer IN_LIST reached)
      list(APPEND reached ${layer})
      get_property(deps GLOBAL PROPERTY ZP_LAYER_${layer}_DEPS)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  get_property(declared GLOBAL PROPERTY ZP_LAYERS)
  set(ordered)
  foreach(layer ${declared})
    if(layer IN_LIST reached)
      list(APPEND ordered ${layer})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# zp_layer_room(DIR NAME LAYER...): files under DIR (relative to the source root) belong to NAME
# and may include the headers of the closure of LAYER...; written to the layer table.
function(zp_layer_room dir name)
  zp_layer_closure(allowed ${ARGN})
  zp_table_room(${dir} ${name} ${allowed})
endfunction()

# zp_table_room(DIR NAME ALLOWED...): one room line of the layer table, its allowed layers and
# rooms as given.
function(zp_table_room dir name)
  list(JOIN ARGN " " allowed_text)
  set_property(GLOBAL APPEND PROPERTY ZP_LAYER_ROOMS "room ${dir} ${name} ${allowed_text}")
endfunction()

# zp_add_layer_rooms(LAYER): the layer's rooms in the table. Without rooms the whole folder is one
# room that may include its own layer; with rooms, each room may include itself, the rooms it
# names and the layers below, and the folder outside them may include the layers below only.
function(zp_add_layer_rooms layer)
  get_property(rooms GLOBAL PROPERTY ZP_LAYER_${layer}_ROOMS)
  if(NOT rooms)
    zp_layer_room(src/${layer} ${layer} ${layer})
    return()
  endif()
  get_property(deps GLOBAL PROPERTY ZP_LAYER_${layer}_DEPS)
  set(below)
  if(deps)
    zp_layer_closure(below ${deps})
  endif()
  zp_table_room(src/${layer} ${layer} ${below})
  foreach(room ${rooms})
    get_property(uses GLOBAL PROPERTY ZP_ROOM_${room}_USES)
    zp_table_room(src/${room} ${room} ${room} ${uses} ${below})
  endforeach()
endfunction()

# zp_add_layer_targets(): the library target zp_NAME of each declared layer, built from every .cpp
# under src/NAME. A layer with no sources yet is an interface target, so later layers can link it.
function(zp_add_layer_targets)
  get_property(declared GLOBAL PROPERTY ZP_LAYERS)
  foreach(name ${declared})
    get_property(deps GLOBAL PROPERTY ZP_LAYER_${name}_DEPS)
    get_property(packages GLOBAL PROPERTY ZP_LAYER_${name}_PACKAGES)
    list(TRANSFORM deps PREPEND zp_)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    if(sources)
      add_library(zp_${name} STATIC ${sources})
      target_include_directories(zp_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
      target_link_libraries(zp_${name} PUBLIC ${deps} ${packages} zp_flags)
    else()
      add_library(zp_${name} INTERFACE)
      target_include_directories(zp_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
      target_link_libraries(zp_${name} INTERFACE ${deps} ${packages} zp_flags)
    endif()
    zp_add_layer_rooms(${name})
  endforeach()
endfunction()

# zp_write_layer_table(FILE): the layer order and the rooms, for the layer test.
function(zp_write_layer_table file)
  get_property(declared GLOBAL PROPERTY ZP_LAYERS)
  get_property(rooms GLOBAL PROPERTY ZP_LAYER_ROOMS)
  set(ZP_LAYER_TABLE "")
  foreach(layer ${declared})
    string(APPEND ZP_LAYER_TABLE "layer ${layer}\n")
  endforeach()
  foreach(room ${rooms})
    string(APPEND ZP_LAYER_TABLE "${room}\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/LayerTable.txt.in ${file} @ONLY)
endfunction()

# zp_test_suite(NAME DEPS ... [RUNS_PROGRAM] [ENVIRONMENT VAR=VALUE...] [TIMEOUT SECONDS]): one test
# binary per layer from tests/NAME/*.cpp; its files may include the headers of the layers it links.
# RUNS_PROGRAM: its tests start the zanthpool program (ZP_ZANTHPOOL_EXE), so it is built first.
# ENVIRONMENT is set for each of its tests; TIMEOUT is each test's limit (default 300 s). Only the
# suites ZP_TEST_SUITES names are built when it names any.
function(zp_test_suite name)
  cmake_parse_arguments(ARG "RUNS_PROGRAM" "TIMEOUT" "DEPS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  zp_layer_room(tests/${name} tests/${name} ${ARG_DEPS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources OR (ZP_TEST_SUITES AND NOT name IN_LIST ZP_TEST_SUITES))
    return()
  endif()
  add_executable(zp_tests_${name} ${sources})
  target_include_directories(zp_tests_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(zp_tests_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(zp_tests_${name} PRIVATE
    ZP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZP_ZANTHPOOL_EXE="$<TARGET_FILE:zanthpool>")
  if(ARG_RUNS_PROGRAM)
    add_dependencies(zp_tests_${name} zanthpool)
  endif()
  # The front end looks for a smoke-test script in the documents folder when it starts: tests that
  # start it in-process must not find (or create) one in the user's own documents.
  list(APPEND ARG_ENVIRONMENT "XDG_DOCUMENTS_DIR=${CMAKE_BINARY_DIR}/test-documents")
  gtest_discover_tests(zp_tests_${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
