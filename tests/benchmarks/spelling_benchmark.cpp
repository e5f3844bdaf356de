// spelling-benchmark FILE: lists the misspelt words of a text, checking them as the compose window does.

#include "platform/core/code_page.h"
#include "platform/system/file.h"
#include "spell/vtspell.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string text;
    if (argc != 2 || ReadWholeFile(argv[1], text) != FileError::None)
        return 1;

    std::string word(text.size(), '\0');
    int start = 0;
    int position = 0;
    while (const int length = STPARSELINE(text.c_str(), word.data(), &start, &position, text.size())) {
        if (SPELLDICT(AnsiLower(word.c_str()).c_str(), length, 0) == kWordNotFound)
            std::puts(word.c_str());
    }
}
