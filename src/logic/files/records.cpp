#include "logic/files/records.h"

namespace corvane {

std::vector<std::string_view> SplitRecords(std::string_view bytes) {
    while (!bytes.empty() && bytes.back() == '\x1A') bytes.remove_suffix(1);
    std::vector<std::string_view> records;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        records.push_back(bytes.substr(start, end - start));
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return records;
}

bool RecordReader::Number(int& out, long long lo, long long hi) {
    SkipBlanks();
    std::size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
    const std::size_t digitsFrom = p;
    const long long limit = (hi > -lo ? hi : -lo) + 1;
    long long value = 0;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
        value = value * 10 + (text_[p] - '0');
        if (value > limit) return false;
        ++p;
    }
    if (p == digitsFrom) return false;
    if (negative) value = -value;
    if (value < lo || value > hi) return false;
    out = static_cast<int>(value);
    pos_ = p;
    return true;
}

bool RecordReader::Text(std::string& out) {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    const std::size_t close = text_.find('"', pos_ + 1);
    if (close == std::string_view::npos) return false;
    out = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return true;
}

bool RecordReader::Comma() {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != ',') return false;
    ++pos_;
    return true;
}

bool RecordReader::AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
}

void RecordReader::SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
}

}  // namespace corvane
