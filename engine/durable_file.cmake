# Crash-safe file writes (engine/durable_file.h) and their writer thread
# (engine/durable_file_writer.h), and the lock that gives a save one owner
# (engine/save_lock.h). Included from engine/CMakeLists.txt; paths are
# relative to this file.
find_package(Threads REQUIRED)
add_library(chorechamp_durable_file STATIC ${CMAKE_CURRENT_LIST_DIR}/durable_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/durable_file_writer.cpp)
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH chorechamp_durable_file_root)
target_include_directories(chorechamp_durable_file PUBLIC ${chorechamp_durable_file_root})
target_compile_features(chorechamp_durable_file PUBLIC cxx_std_20)
target_link_libraries(chorechamp_durable_file PUBLIC Threads::Threads)
chorechamp_target_warnings(chorechamp_durable_file)
