# Fails when a source of ours includes a file by a path that climbs out of its folder
# ("../kit/HDKPageBase.h"): such a path gets past the include directories that keep the
# layers apart. Run as: cmake -DROOT=<source dir> -P RelativeIncludes.cmake
set(folders platform core access kit wizard shares app tests)
set(offenders "")
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp
       ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.def)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\.[/\\\\]")
    foreach(line ${lines})
      file(RELATIVE_PATH name ${ROOT} ${source})
      string(STRIP "${line}" line)
      list(APPEND offenders "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "includes that leave their folder by a relative path:\n  ${text}")
endif()
message(STATUS "no include leaves its folder by a relative path")
