# One static library per layer folder under src/. A layer links every layer below it, so
# code only ever includes downward. Sources are picked up by glob: a new file in a layer
# folder needs no change here.
set(CALENDAR_LAYERS
  model storage network
  account caldav weather provider google microsoft cloudsync update
  theme app
  views editors dialogs mainwindow)

set(CALENDAR_LAYER_QT_model Qt6::Core)
set(CALENDAR_LAYER_QT_storage Qt6::Core Qt6::Sql)
set(CALENDAR_LAYER_QT_DEFAULT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Sql)

set(CALENDAR_EXISTING_LAYERS "" CACHE INTERNAL "")

# calendar_add_layer(<name> [EXCLUDE <file>...]) builds src/<name> into calendar_<name>.
function(calendar_add_layer name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${name}/${ex}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  set(target calendar_${name})
  if(cpp_sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
    if(name STREQUAL "model")
      calendar_use_pch(${target} CORE)
    elseif(name STREQUAL "storage")
      calendar_use_pch(${target} SQL)
    else()
      calendar_use_pch(${target} FULL ${CALENDAR_PCH_${name}})
    endif()
  else()
    add_library(${target} INTERFACE ${sources})
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} "${CMAKE_SOURCE_DIR}/src")
  if(DEFINED CALENDAR_LAYER_QT_${name})
    target_link_libraries(${target} ${scope} ${CALENDAR_LAYER_QT_${name}})
  else()
    target_link_libraries(${target} ${scope} ${CALENDAR_LAYER_QT_DEFAULT})
  endif()
  target_link_libraries(${target} ${scope} calendar_resources)
  foreach(lower IN LISTS CALENDAR_EXISTING_LAYERS)
    target_link_libraries(${target} ${scope} calendar_${lower})
  endforeach()
  set(layers ${CALENDAR_EXISTING_LAYERS})
  list(APPEND layers ${name})
  set(CALENDAR_EXISTING_LAYERS "${layers}" CACHE INTERNAL "")
endfunction()
