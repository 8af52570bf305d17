# Each library sees only the headers it is given: its own and those of the
# libraries it links. A library's headers are linked into a folder of its own
# in the build tree, under the name they are included by ("platform/menu.h"),
# and that folder is the library's include path; the source tree itself is on
# no include path. So a room cannot include a header of a room above it, nor a
# private header of another room: the compiler does not find it.
#
# room_headers(<target> <PUBLIC|PRIVATE> <prefix> <header>...)
#   PUBLIC headers are seen by the target and everything that links it,
#   PRIVATE ones by the target alone.
function(room_headers target scope prefix)
  string(TOLOWER ${scope} kind)
  set(root ${CMAKE_BINARY_DIR}/include/${target}-${kind})
  foreach(header ${ARGN})
    get_filename_component(name ${header} NAME)
    file(MAKE_DIRECTORY ${root}/${prefix})
    file(CREATE_LINK ${header} ${root}/${prefix}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Starts every configuration with no links, so a header that was removed or
# made private is no longer found.
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/include)
