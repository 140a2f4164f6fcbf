// A program to start and to sign. It leaves a file in its working folder.

#include <cstdio>

int main()
{
	FILE *file = std::fopen("started.txt", "w");
	return file && std::fputs("The sample was here.", file) >= 0 ? 0 : 1;
}
