#pragma once
// What the program opens for the words of its command line.
#include <functional>
#include <string>
#include <vector>

namespace yikes {

// Whether a path names something that exists.
using TPathExists = std::function<bool(const std::string& path)>;

// The address to open for one argument, given the folder the program was
// started in: a path ("/a/b.html", "./b.html", "../b.html", or a name that
// exists in that folder, which wins over a host of the same name) becomes
// its file: address; anything else is handed on as if typed into the
// address box ("example.com", "https://a/", "погода"). "" for an argument of
// blanks only.
std::string CommandLineAddress(const std::string& argument, const std::string& folder,
                               const TPathExists& exists);

// The addresses of every argument that gives one, in order.
std::vector<std::string> CommandLineAddresses(const std::vector<std::string>& arguments,
                                              const std::string& folder, const TPathExists& exists);

}  // namespace yikes
