// What Windows reads from the built programs' resources: the version
// information that Explorer shows in a file's Details tab, and the
// application manifest the loader applies when the program starts. Read
// back through the system's own calls, as Explorer and the loader do.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <regex>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const char* text) {
  std::wstring out(std::strlen(text), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(),
                                    static_cast<int>(out.size() + 1));
  out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return out;
}

std::string Utf8(const wchar_t* text) {
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

// DO_ZOZE_TOOL_EXE and DO_ZOZE_PREVIEW_EXE are the build's paths of the two
// programs (a Unix path under Wine, reached through its Z: drive), and
// DO_ZOZE_VERSION the project's version, from tests/unit/CMakeLists.txt.
struct Program {
  const char* name;
  const char* path;
};
const Program kPrograms[] = {
    {"do_zoze", DO_ZOZE_TOOL_EXE},
    {"do_zoze_preview", DO_ZOZE_PREVIEW_EXE},
};

std::wstring WindowsName(const char* path) {
  std::wstring name = Wide(path);
  for (wchar_t& c : name)
    if (c == L'/') c = L'\\';
  return path[0] == '/' ? L"Z:" + name : name;
}

// "1.1" as the high and low words of a version resource's first DWORD.
DWORD VersionMs() {
  unsigned major = 0, minor = 0;
  EXPECT_EQ(std::sscanf(DO_ZOZE_VERSION, "%u.%u", &major, &minor), 2);
  return MAKELONG(minor, major);
}

// The value of `attribute` in the manifest's assemblyIdentity element.
std::string IdentityAttribute(const std::string& manifest,
                              const std::string& attribute) {
  std::smatch element, value;
  if (!std::regex_search(manifest, element,
                         std::regex("<assemblyIdentity\\s([^>]*)>")))
    return "(no assemblyIdentity)";
  const std::string attributes = element[1];
  if (!std::regex_search(attributes, value,
                         std::regex("(^|\\s)" + attribute + "=\"([^\"]*)\"")))
    return "(no " + attribute + ")";
  return value[2];
}

BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  reinterpret_cast<std::vector<ULONG_PTR>*>(names)->push_back(
      reinterpret_cast<ULONG_PTR>(name));
  return TRUE;
}

TEST(ProgramResources, VersionInformationAsExplorerShowsIt) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::wstring file = WindowsName(p.path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    ASSERT_GT(size, 0u) << GetLastError();
    std::vector<unsigned char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, info.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, VersionMs());
    EXPECT_EQ(fixed->dwProductVersionMS, VersionMs());
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);  // no debug or pre-release flag

    // The strings of the first translation, the one Explorer shows.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                               &value, &length));
    ASSERT_GE(length, 2 * sizeof(WORD));
    const auto* translation = static_cast<const WORD*>(value);
    wchar_t block[64];
    std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0],
                  translation[1]);
    auto text = [&](const wchar_t* key) -> std::string {
      void* v = nullptr;
      UINT n = 0;
      const std::wstring query = std::wstring(block) + key;
      if (!VerQueryValueW(info.data(), query.c_str(), &v, &n) || n == 0)
        return "(none)";
      return Utf8(static_cast<const wchar_t*>(v));
    };
    EXPECT_EQ(text(L"ProductName"), "do_zoze");
    EXPECT_EQ(text(L"ProductVersion"), DO_ZOZE_VERSION);
    EXPECT_EQ(text(L"FileVersion"), DO_ZOZE_VERSION);
    EXPECT_EQ(text(L"OriginalFilename"), std::string(p.name) + ".exe");
    const std::string description = text(L"FileDescription");
    EXPECT_GE(description.size(), 20u) << description;
    EXPECT_LE(description.size(), 80u) << description;
    EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos);
  }
}

// The manifest is one that the loader accepts (a malformed one stops the
// program from starting on Windows), and the loader finds in it: run as the
// invoker, Windows 7, 8, 8.1 and 10/11 supported, long names allowed.
TEST(ProgramResources, ManifestAsTheLoaderReadsIt) {
  const GUID kSupported[] = {
      {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}},
      {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}},
      {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}},
      {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}},
  };
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::wstring file = WindowsName(p.path);

    // Exactly one manifest, under the name the loader looks for.
    HMODULE image = LoadLibraryExW(
        file.c_str(), nullptr,
        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(image, nullptr) << GetLastError();
    std::vector<ULONG_PTR> names;
    EnumResourceNamesW(image, MAKEINTRESOURCEW(24), AddName,
                       reinterpret_cast<LONG_PTR>(&names));
    EXPECT_EQ(names, std::vector<ULONG_PTR>{1});
    // Wine takes what Windows refuses with a side-by-side error: an
    // identity whose version is not four numbers, or whose architecture is
    // not the program's.
    HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const std::string manifest(
        static_cast<const char*>(LockResource(LoadResource(image, found))),
        SizeofResource(image, found));
    FreeLibrary(image);
    std::string version = DO_ZOZE_VERSION;
    while (std::count(version.begin(), version.end(), '.') < 3) version += ".0";
    EXPECT_EQ(IdentityAttribute(manifest, "name"), p.name);
    EXPECT_EQ(IdentityAttribute(manifest, "version"), version);
    EXPECT_EQ(IdentityAttribute(manifest, "processorArchitecture"),
              sizeof(void*) == 8 ? "amd64" : "x86");

    ACTCTXW request = {};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = file.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << GetLastError();

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION run_level = {};
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxW(0, context, nullptr,
                             RunlevelInformationInActivationContext,
                             &run_level, sizeof run_level, &written));
    EXPECT_EQ(run_level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(run_level.UiAccess, 0u);

    // The elements' size differs between SDKs; the GUIDs are in it whole.
    unsigned char compatibility[512] = {};
    ASSERT_TRUE(QueryActCtxW(0, context, nullptr,
                             CompatibilityInformationInActivationContext,
                             compatibility, sizeof compatibility, &written));
    DWORD count = 0;
    std::memcpy(&count, compatibility, sizeof count);
    EXPECT_EQ(count, 4u);
    const std::string bytes(reinterpret_cast<const char*>(compatibility),
                            written);
    for (const GUID& os : kSupported) {
      const std::string id(reinterpret_cast<const char*>(&os), sizeof os);
      EXPECT_NE(bytes.find(id), std::string::npos)
          << "supported OS " << std::hex << os.Data1 << " missing";
    }

    wchar_t setting[16] = {};
    ASSERT_TRUE(QueryActCtxSettingsW(
        0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
        L"longPathAware", setting, 16, &written))
        << GetLastError();
    EXPECT_EQ(Utf8(setting), "true");
    ReleaseActCtx(context);
  }
}

}  // namespace
