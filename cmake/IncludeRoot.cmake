# Each library publishes its own include root: a folder in the build tree that holds only links
# to the library's source folders, under their paths from the repository root. Include lines keep
# the full form ("engine/core/GameObject.h") while a target sees only the headers of what it links.
function(tumbla_include_root target)
    set(root "${CMAKE_BINARY_DIR}/include/${target}")
    foreach(folder ${ARGN})
        if(NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}")
            continue()
        endif()
        get_filename_component(parent "${root}/${folder}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()
