// The precompiled test headers need a source file of their own (see tests/CMakeLists.txt).
