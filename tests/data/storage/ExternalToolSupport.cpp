// The data tests run the same external checkers (python3 with python3-msgpack, openssl, md5sum)
// as the serialization tests; their helpers are built into this binary from the one source.
#include "serialization/ExternalTool.cpp"
#include "serialization/PythonMsgpack.cpp"
