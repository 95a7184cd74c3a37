# Cross-compiles for 64-bit IBM Z Linux, big-endian (Debian: g++-s390x-linux-gnu).
set(GRADES_CROSS_TRIPLE s390x-linux-gnu)
set(GRADES_CROSS_PROCESSOR s390x)
set(GRADES_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
