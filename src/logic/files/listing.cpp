#include "logic/files/listing.h"

#include <filesystem>
#include <system_error>

#include "logic/files/file_error.h"
#include "logic/files/program_name.h"
#include "logic/files/records.h"

namespace corvane {

std::string ListingFileName() { return parameterBase + ".dir"; }

std::vector<std::string> PlainFileNames(const std::string& directory) {
    namespace fs = std::filesystem;
    const std::string where = directory.empty() ? std::string(".") : directory;
    auto fail = [&where](const std::error_code& ec) {
        throw SystemFileError(ec.value(), false, where);
    };
    std::error_code ec;
    fs::directory_iterator it(where, ec);
    if (ec) fail(ec);
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) fail(ec);
        std::error_code statusError;
        if (!it->is_regular_file(statusError)) continue;
        std::string name = it->path().filename().string();
        if (name.find_first_of("\r\n") != std::string::npos) continue;
        names.push_back(std::move(name));
    }
    if (ec) fail(ec);
    return names;
}

std::string FormatListing(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += name;
        out += "\r\n";
    }
    return out;
}

std::vector<std::string> ParseListing(std::string_view bytes, std::size_t limit) {
    std::vector<std::string> names;
    for (const std::string_view record : SplitRecords(bytes)) {
        if (names.size() >= limit) break;
        if (!record.empty()) names.emplace_back(record);
    }
    return names;
}

}  // namespace corvane
