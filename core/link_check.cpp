// Linked with the whole logic library and Qt Core only; see CMakeLists.txt.
int main() { return 0; }
