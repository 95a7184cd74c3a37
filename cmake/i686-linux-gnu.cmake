# Cross-compiles for 32-bit x86 Linux (Debian: g++-i686-linux-gnu). GCC's
# default for this target is x87 arithmetic, whose excess precision would
# round binary32 sums twice: the project's CMake finds that and selects SSE2
# arithmetic itself.
set(GRADES_CROSS_TRIPLE i686-linux-gnu)
set(GRADES_CROSS_PROCESSOR i686)
set(GRADES_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
