// The program folder, data file paths, the documents folder, the millisecond clock and the
// message box. Paths are built in Windows form; the platform's file boundary maps them.
// Every text written here is bounded by its buffer.
#include "engine/k_misc_tools.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32.h"

char g_moduleFolder[w32::MAX_PATH];
char g_pathBuffer[w32::MAX_PATH];
char g_documentsFolder[w32::MAX_PATH];
int64_t g_perfFrequency = 0;
int32_t g_hasPerfCounter = 0;

void KMiscTools::InitModuleFolder() {
    g_moduleFolder[0] = '\0';
    w32::DWORD length = w32::GetModuleFileNameA(nullptr, g_moduleFolder, sizeof g_moduleFolder);
    if (length >= sizeof g_moduleFolder) length = sizeof g_moduleFolder - 1;
    g_moduleFolder[length] = '\0';
    // The folder ends at the last backslash; one at the very start (index 0) is kept.
    for (int i = static_cast<int>(std::strlen(g_moduleFolder)) - 1; i >= 1; --i) {
        if (g_moduleFolder[i] == '\\') {
            g_moduleFolder[i] = '\0';
            break;
        }
    }
    InitTimer();
}

char* KMiscTools::MakeFilePath(const char* name) {
    g_pathBuffer[0] = '\0';
    if (g_moduleFolder[0] == '\0') InitModuleFolder();
    if (name == nullptr) name = "";
    if (name[0] == '\\' || name[0] == ':' || name[0] == '/') ++name;
    // A name with a drive letter is already a full path.
    if (name[0] != '\0' && name[1] == ':') {
        std::snprintf(g_pathBuffer, sizeof g_pathBuffer, "%s", name);
    } else {
        // Joined first, then cut to the buffer: the result may be longer than any one part.
        const std::string joined = std::string(g_moduleFolder) + '\\' + name;
        std::snprintf(g_pathBuffer, sizeof g_pathBuffer, "%s", joined.c_str());
    }
    for (char* p = g_pathBuffer; *p != '\0'; ++p) {
        if (*p == '/') *p = '\\';
    }
    return g_pathBuffer;
}

char* KMiscTools::GetDocumentsFolder() {
    g_documentsFolder[0] = '\0';
    if (w32::SHGetSpecialFolderPathA(nullptr, g_documentsFolder, w32::CSIDL_PERSONAL, w32::TRUE)) {
        g_documentsFolder[sizeof g_documentsFolder - 1] = '\0';
        return g_documentsFolder;
    }
    return MakeFilePath("");
}

void KMiscTools::MessageBox(const char* caption, const char* text) {
    w32::MessageBoxA(w32::GetForegroundWindow(), text, caption, w32::MB_OK);
}

void KMiscTools::InitTimer() {
    w32::LARGE_INTEGER frequency{};
    g_hasPerfCounter = w32::QueryPerformanceFrequency(&frequency);
    g_perfFrequency = frequency.QuadPart;
}

uint32_t KMiscTools::GetMilliseconds() {
    // A counter that reports no rate cannot be turned into milliseconds.
    if (g_hasPerfCounter && g_perfFrequency > 0) {
        w32::LARGE_INTEGER counter{};
        w32::QueryPerformanceCounter(&counter);
        int64_t ms = counter.QuadPart * 1000 / g_perfFrequency;
        return static_cast<uint32_t>(ms);
    }
    return w32::timeGetTime();
}
