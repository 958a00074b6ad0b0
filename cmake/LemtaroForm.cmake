# lemtaro_form(NAME [CORE_LIBS ...] [FORM_LIBS ...])
# One form or tool folder: the widget-free part in core/ (static library
# <NAME>Core, testable on its own) and, once the folder holds it, the window
# (shared library <NAME>) on top of it. An analysis form links the
# framework (AnalysisForm); a tool that is no analysis form says NO_FORM.
function(lemtaro_form name)
  cmake_parse_arguments(M "NO_FORM" "" "CORE_LIBS;FORM_LIBS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS core/*.cpp core/*.h)
  if(core_sources)
    add_library(${name}Core STATIC ${core_sources})
    target_include_directories(${name}Core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/core)
    target_link_libraries(${name}Core PUBLIC ${M_CORE_LIBS} Controller Qt6::Core)
    set(core_target ${name}Core)
  endif()

  file(GLOB form_sources CONFIGURE_DEPENDS *.cpp *.h)
  if(form_sources)
    add_library(${name} SHARED ${form_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT M_NO_FORM)
      set(framework AnalysisForm)
    endif()
    target_link_libraries(${name} PUBLIC ${core_target} ${M_FORM_LIBS} ${framework} Controller
                                         Qt6::Widgets)
  endif()
endfunction()

# Adds every sub-folder of the calling folder that holds a CMakeLists.txt,
# in the order given.
macro(lemtaro_form_folders)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
