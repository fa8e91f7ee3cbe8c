# cmake -DTEXT=file -DOUT=file.cpp -P text_to_cpp.cmake: the text as the C++ string
# veltarion::tools::literalSkyFragmentText.
file(READ ${TEXT} text)
file(WRITE ${OUT}
     "// Generated from ${TEXT}.\n"
     "namespace veltarion::tools {\n"
     "extern const char* const literalSkyFragmentText;\n"
     "const char* const literalSkyFragmentText = R\"literal_glsl(${text})literal_glsl\";\n"
     "}  // namespace veltarion::tools\n")
