// The data tests run the same external checkers (python3, openssl, md5sum) as the serialization
// tests; their helpers are built into this binary from the one source.
#include "serialization/ExternalTool.cpp"
