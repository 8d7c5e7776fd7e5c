#include <cstdio>
int main() {
    std::puts("ovani-client");
    return 0;
}
