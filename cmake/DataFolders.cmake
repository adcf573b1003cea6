# The data folders the program reads from its install folder, made beside build/hdk:
# resource/ (pictures drawn by our generator), locale/ (compiled catalogs), tools/, hlp/.

find_program(HDK_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(HDK_MSGFMT msgfmt REQUIRED)

file(GLOB HDK_PICTURE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/pictures/*.py)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/resource/.stamp
  COMMAND ${HDK_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/pictures/make_pictures.py
          --out ${CMAKE_BINARY_DIR}/resource
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/resource/.stamp
  DEPENDS ${HDK_PICTURE_SCRIPTS}
  COMMENT "Drawing the pictures")

# Catalogs: locale/<language>/HDK.po becomes locale/<language>/HDK.mo.
file(GLOB HDK_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/locale/*/HDK.po)
set(HDK_MO_FILES)
foreach(po ${HDK_PO_FILES})
  get_filename_component(dir ${po} DIRECTORY)
  get_filename_component(lang ${dir} NAME)
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/HDK.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}
    COMMAND ${HDK_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po})
  list(APPEND HDK_MO_FILES ${mo})
endforeach()

# tools/ and hlp/ are copied as they stand.
file(GLOB_RECURSE HDK_PLAIN_DATA CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tools/* ${CMAKE_SOURCE_DIR}/hlp/*)
set(HDK_PLAIN_COPIES)
foreach(src ${HDK_PLAIN_DATA})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${CMAKE_BINARY_DIR}/${rel}
    DEPENDS ${src})
  list(APPEND HDK_PLAIN_COPIES ${CMAKE_BINARY_DIR}/${rel})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/locale ${CMAKE_BINARY_DIR}/tools ${CMAKE_BINARY_DIR}/hlp)

# The tool pack the older install pages send to a device, made by our script.
set(HDK_TOOLPACK ${CMAKE_BINARY_DIR}/tools/HDX-310_toolpack.tar.gz)
add_custom_command(OUTPUT ${HDK_TOOLPACK}
  COMMAND ${HDK_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/toolpack/make_install_files.py --toolpack ${HDK_TOOLPACK}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/toolpack/make_install_files.py
  COMMENT "Making the tool pack")

add_custom_target(hdk_data ALL DEPENDS
  ${CMAKE_BINARY_DIR}/resource/.stamp ${HDK_MO_FILES} ${HDK_PLAIN_COPIES} ${HDK_TOOLPACK})
add_dependencies(hdk hdk_data)

# The template of every translatable text, for translators: `cmake --build build --target pot`.
find_program(HDK_XGETTEXT xgettext)
if(HDK_XGETTEXT)
  add_custom_target(pot
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/update-pot
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
