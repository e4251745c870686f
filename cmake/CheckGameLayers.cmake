# Fails when a subsystem of src/game includes a header of a subsystem above it, when two
# subsystems of one rank include each other, or when a folder has no place in the order
# (run as a test). Ranks from the bottom up; the folders of one rank are separated by commas.
set(ranks
  "data"
  "core"
  "services"
  "arena,worm"
  "bots"
  "match"
  "hud,quests"
  "ui,ads,audio_fx"
  "rewards,shop"
  "scenes,scripting"
  "replay")

set(rank_of_names "")
set(index 0)
foreach(rank ${ranks})
  string(REPLACE "," ";" names "${rank}")
  foreach(name ${names})
    set(rank_of_${name} ${index})
    list(APPEND rank_of_names ${name})
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

set(failed "")
set(same_rank "")
file(GLOB folders LIST_DIRECTORIES true ${SRC}/game/*)
foreach(dir ${folders})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(folder ${dir} NAME)
  if(NOT DEFINED rank_of_${folder})
    list(APPEND failed "src/game/${folder} has no place in the order")
    continue()
  endif()
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/[^/\"]+/")
    foreach(hit ${hits})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"game/([^/\"]+)/.*$" "\\1" other "${hit}")
      if(other STREQUAL folder)
        continue()
      endif()
      file(RELATIVE_PATH rel ${SRC} ${f})
      if(NOT DEFINED rank_of_${other})
        list(APPEND failed "${rel} includes game/${other}/, which has no place in the order")
      elseif(rank_of_${other} GREATER rank_of_${folder})
        list(APPEND failed "${rel} includes game/${other}/, which stands above ${folder}")
      elseif(rank_of_${other} EQUAL rank_of_${folder})
        list(APPEND same_rank "${folder}>${other}")
        set(example_${folder}_${other} ${rel})
      endif()
    endforeach()
  endforeach()
endforeach()

# Within a rank one folder may lean on the other, never both on each other.
list(REMOVE_DUPLICATES same_rank)
foreach(pair ${same_rank})
  string(REPLACE ">" ";" ends "${pair}")
  list(GET ends 0 a)
  list(GET ends 1 b)
  list(FIND same_rank "${b}>${a}" back)
  if(back GREATER -1 AND a STRLESS b)
    list(APPEND failed "${a} and ${b} include each other (${example_${a}_${b}}, ${example_${b}_${a}})")
  endif()
endforeach()

if(failed)
  string(REPLACE ";" "\n" msg "${failed}")
  message(FATAL_ERROR "Game layering broken:\n${msg}")
endif()
message(STATUS "game layering ok")
