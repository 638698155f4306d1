// Linked with the whole logic library, Qt Core and GSL only; see CMakeLists.txt.
int main() { return 0; }
