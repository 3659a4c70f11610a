// turfclash-script SCRIPT: runs the whole program on the headless platform in the current
// directory, answering its windows from SCRIPT (see script_source.h; "-" reads standard input,
// so another program can play interactively), and prints the transcript on standard output.
// The last line is "end: quit" when the program ended, "end: waiting at "..."" when the script
// ran out while the program waited (exit 0 for both), or "error: ..." for a script that does
// not fit the program (exit 2).
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "computer/computer.h"
#include "platform/headless/headless.h"
#include "program/main.h"
#include "script_source.h"

int main(int argc, char** argv) {
    using namespace tc;
    if (argc != 2) {
        std::cout << "error: usage: turfclash-script SCRIPT (or - for standard input)\n";
        return 2;
    }
    std::string name = argv[1];
    bool interactive = name == "-";
    std::ifstream file;
    if (!interactive) {
        file.open(name);
        if (!file) {
            std::cout << "error: cannot open the script \"" << name << "\"\n";
            return 2;
        }
    }
    std::istream& in = interactive ? std::cin : file;

    headless::HeadlessPlatform p;
    p.keepTranscript = false;
    p.canvas().recording = false;  // nobody reads the drawing here
    p.sink = [](const std::string& line) { std::cout << line << '\n' << std::flush; };

    // The computer side's own generator starts at a fixed seed, so a script plays the same
    // game every time ("computer seed N" changes it).
    computer::seedComputer(1);
    script::ScriptSource source(in, p);
    p.setSource(&source);
    try {
        // A script file gives its screen size before the program starts. From standard input
        // the program starts at once, so that the other side sees the first window first.
        if (!interactive) source.readPrelude();
        source.programStarted();
        setPlatform(&p);
        MAIN();
        std::cout << "end: quit\n";
        return 0;
    } catch (const headless::ScriptEnded& e) {
        std::cout << "end: waiting at \"" << e.waitingAt << "\"\n";
        return 0;
    } catch (const headless::ScriptError& e) {
        std::cout << "error: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cout << "error: the program failed: " << e.what() << "\n";
        return 3;
    }
}
