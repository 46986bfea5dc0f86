# The save file reader and writer (core/save_format.h). Included from core/CMakeLists.txt
# and from fuzz/CMakeLists.txt, so every path is relative to this file.
add_library(chorechamp_save_format STATIC
  ${CMAKE_CURRENT_LIST_DIR}/save_format_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_format_writer.cpp)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH chorechamp_save_format_root)
target_include_directories(chorechamp_save_format PUBLIC ${chorechamp_save_format_root})
target_compile_features(chorechamp_save_format PUBLIC cxx_std_20)
chorechamp_target_warnings(chorechamp_save_format)
