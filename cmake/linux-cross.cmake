# What the Linux cross builds share. A toolchain file sets GRADES_CROSS_TRIPLE
# (the Debian cross compiler's prefix), GRADES_CROSS_PROCESSOR and
# GRADES_CROSS_QEMU (the qemu-user program for it), then includes this: the
# build uses that compiler and the target's libraries, and runs its programs
# under qemu-user (Debian: qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${GRADES_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${GRADES_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GRADES_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GRADES_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${GRADES_CROSS_QEMU} -L /usr/${GRADES_CROSS_TRIPLE})
