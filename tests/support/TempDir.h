#pragma once
// A fresh directory for one test, removed with everything in it when the test ends.
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Full path of a file inside the directory.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;  // "" when missing
    bool exists(const std::string& name) const;
    // Names of the entries directly inside, sorted.
    std::string listing() const;

private:
    std::string path_;
};

}  // namespace testsupport
