# Cross-compiles for 64-bit ARM Linux (Debian: g++-aarch64-linux-gnu).
set(GRADES_CROSS_TRIPLE aarch64-linux-gnu)
set(GRADES_CROSS_PROCESSOR aarch64)
set(GRADES_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
