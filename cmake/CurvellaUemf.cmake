# libuemf (Debian's libuemf-dev) encodes the EMF and WMF records. Debian ships
# no pkg-config file for it, so the header and library are looked up by name.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_UEMF QUIET libuemf uemf)
endif()
find_path(UEMF_INCLUDE_DIR uemf.h HINTS ${PC_UEMF_INCLUDE_DIRS})
find_library(UEMF_LIBRARY NAMES uemf HINTS ${PC_UEMF_LIBRARY_DIRS})
if(NOT UEMF_INCLUDE_DIR OR NOT UEMF_LIBRARY)
  message(FATAL_ERROR "libuemf not found: install libuemf-dev (scripts/setup)")
endif()
if(NOT TARGET Curvella::uemf)
  add_library(Curvella::uemf UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Curvella::uemf PROPERTIES
    IMPORTED_LOCATION "${UEMF_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${UEMF_INCLUDE_DIR}")
endif()
