#include "datafile/profile_store.h"

#include <algorithm>
#include <cstring>

#include "datafile/text_encoding.h"

namespace datafile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// A text as it may stand in one line: up to its first zero byte, and with
// line breaks turned into blanks so that it cannot split the line.
std::string OneLine(std::string_view text)
{
    std::string out(text.substr(0, std::min(text.size(), text.find('\0'))));
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

// A name given by the program, in the file's encoding, as it is compared.
std::string WantedName(std::string_view gbk, bool utf8)
{
    std::string name = OneLine(gbk);
    if (utf8)
        name = GbkToUtf8(name);
    return std::string(Trim(name));
}

} // namespace

LineSyntax ClassifyLine(std::string_view line, bool utf8)
{
    LineSyntax syntax;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size())
        return syntax;
    if (line[i] == ';' || line[i] == '#') {
        syntax.kind = LineKind::Comment;
        return syntax;
    }
    if (line[i] == '[') {
        std::size_t j = i + 1;
        while (j < line.size() && line[j] != ']')
            j += !utf8 && IsLead(static_cast<unsigned char>(line[j])) && j + 1 < line.size() ? 2 : 1;
        j = std::min(j, line.size());
        const std::string_view name = Trim(line.substr(i + 1, j - (i + 1)));
        syntax.kind = LineKind::Section;
        syntax.name_begin = name.data() - line.data();
        syntax.name_end = syntax.name_begin + name.size();
        return syntax;
    }
    const std::size_t eq = line.find('=', i);
    std::size_t key_end = eq == std::string_view::npos ? i : eq;
    while (key_end > i && IsBlank(line[key_end - 1]))
        --key_end;
    if (key_end == i) {
        syntax.kind = LineKind::Other;
        return syntax;
    }
    std::size_t vb = eq + 1, ve = line.size();
    while (vb < ve && IsBlank(line[vb]))
        ++vb;
    while (ve > vb && IsBlank(line[ve - 1]))
        --ve;
    syntax.kind = LineKind::Entry;
    syntax.name_begin = i;
    syntax.name_end = key_end;
    syntax.value_begin = vb;
    syntax.value_end = ve;
    return syntax;
}

bool NamesEqual(std::string_view a, std::string_view b, bool utf8)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && Lower(a[i]) != Lower(b[i]))
            return false;
        // The byte after a GBK lead byte is the second half of a character
        // and must match exactly.
        if (!utf8 && IsLead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            ++i;
            if (a[i] != b[i])
                return false;
        }
    }
    return true;
}

std::string DeliverValue(std::string_view raw, bool utf8, std::size_t size)
{
    std::string value = utf8 ? Utf8ToGbk(raw) : std::string(raw);
    const std::size_t limit = size == 0 ? 0 : size - 1;
    value.resize(std::min({value.size(), limit, value.find('\0')}));
    return value;
}

bool FindProfileValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view &value, bool &utf8)
{
    utf8 = LooksLikeUtf8(bytes);
    const std::string wanted_section = WantedName(section, utf8);
    const std::string wanted_key = WantedName(key, utf8);
    if (wanted_key.empty())
        return false;
    const char first = Lower(wanted_key[0]);
    const char *p = bytes.data() + Utf8MarkLength(bytes);
    const char *const end = bytes.data() + bytes.size();
    bool in_section = false;
    while (p < end) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', end - p));
        const char *line_end = eol ? eol : end;
        const char *q = p;
        while (q < line_end && IsBlank(*q))
            ++q;
        // Most lines are rejected by their first byte, before the whole line
        // is looked at.
        if (q < line_end && (*q == '[' || (in_section && Lower(*q) == first))) {
            const std::string_view line(p, line_end - p);
            const LineSyntax syntax = ClassifyLine(line, utf8);
            const std::string_view name =
                line.substr(syntax.name_begin, syntax.name_end - syntax.name_begin);
            if (syntax.kind == LineKind::Section) {
                in_section = NamesEqual(name, wanted_section, utf8);
            } else if (syntax.kind == LineKind::Entry && NamesEqual(name, wanted_key, utf8)) {
                value = line.substr(syntax.value_begin, syntax.value_end - syntax.value_begin);
                return true;
            }
        }
        p = eol ? eol + 1 : end;
    }
    return false;
}

ProfileFile::ProfileFile(std::string bytes) : bytes_(std::move(bytes))
{
    utf8_ = LooksLikeUtf8(bytes_);
    const std::string_view all(bytes_);
    mark_ = all.substr(0, Utf8MarkLength(all));
    std::size_t pos = mark_.size();
    while (pos < all.size()) {
        std::size_t lf = all.find('\n', pos);
        Line line;
        if (lf == std::string_view::npos) {
            line.text = all.substr(pos);
            pos = all.size();
        } else {
            const bool crlf = lf > pos && all[lf - 1] == '\r';
            line.text = all.substr(pos, lf - pos - crlf);
            line.eol = all.substr(lf - crlf, 1 + crlf);
            pos = lf + 1;
        }
        if (eol_.empty() && !line.eol.empty())
            eol_ = line.eol;
        line.syntax = ClassifyLine(line.text, utf8_);
        const std::size_t index = lines_.size();
        if (line.syntax.kind == LineKind::Section) {
            const std::string folded = Fold(line.text.substr(
                line.syntax.name_begin, line.syntax.name_end - line.syntax.name_begin));
            auto [it, added] = section_ids_.try_emplace(folded, sections_.size());
            if (added)
                sections_.emplace_back();
            sections_[it->second].headers.push_back(index);
        }
        if (index > 0)
            lines_[index - 1].next = index;
        lines_.push_back(line);
    }
    if (!lines_.empty()) {
        head_ = 0;
        tail_ = lines_.size() - 1;
    }
    if (eol_.empty())
        eol_ = "\r\n"; // the traditional form of these files
}

std::string_view ProfileFile::Keep(std::string_view text)
{
    if (text.size() > chunk_left_) {
        const std::size_t size = std::max<std::size_t>(text.size(), 64 * 1024);
        chunks_.push_back(std::make_unique<char[]>(size));
        chunk_pos_ = chunks_.back().get();
        chunk_left_ = size;
    }
    if (!text.empty())
        std::memcpy(chunk_pos_, text.data(), text.size());
    const std::string_view kept(chunk_pos_, text.size());
    chunk_pos_ += text.size();
    chunk_left_ -= text.size();
    return kept;
}

std::string ProfileFile::ToFile(std::string_view gbk) const
{
    std::string text = OneLine(gbk);
    return utf8_ ? GbkToUtf8(text) : text;
}

std::string ProfileFile::Fold(std::string_view name) const
{
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (!utf8_ && IsLead(static_cast<unsigned char>(folded[i])) && i + 1 < folded.size())
            ++i;
        else
            folded[i] = Lower(folded[i]);
    }
    return folded;
}

ProfileFile::Section *ProfileFile::FindSection(std::string_view file_name)
{
    const auto it = section_ids_.find(Fold(file_name));
    return it == section_ids_.end() ? nullptr : &sections_[it->second];
}

ProfileFile::Section &ProfileFile::Indexed(Section &section)
{
    if (section.indexed)
        return section;
    for (const std::size_t header : section.headers) {
        for (std::size_t i = lines_[header].next;
             i != kNone && lines_[i].syntax.kind != LineKind::Section; i = lines_[i].next) {
            const Line &line = lines_[i];
            if (line.removed || line.syntax.kind != LineKind::Entry)
                continue;
            section.keys.try_emplace(
                Fold(line.text.substr(line.syntax.name_begin, line.syntax.name_end - line.syntax.name_begin)), i);
            section.last_entry = i;
        }
    }
    section.indexed = true;
    return section;
}

std::size_t ProfileFile::AppendPoint(const Section &section) const
{
    if (section.last_entry != kNone)
        return section.last_entry;
    // No entries: below the first section line and the comments that follow
    // it directly, so that a note heading the section stays on top.
    std::size_t point = section.headers.front();
    for (std::size_t i = lines_[point].next; i != kNone; i = lines_[i].next) {
        const LineKind kind = lines_[i].syntax.kind;
        if (lines_[i].removed)
            continue;
        if (kind != LineKind::Comment && kind != LineKind::Other)
            break;
        point = i;
    }
    return point;
}

std::size_t ProfileFile::InsertAfter(std::size_t anchor, std::string_view text)
{
    Line line;
    line.text = Keep(text);
    line.eol = eol_;
    line.syntax = ClassifyLine(line.text, utf8_);
    const std::size_t index = lines_.size();
    if (anchor == kNone) {
        line.next = head_;
        head_ = index;
    } else {
        line.next = lines_[anchor].next;
        lines_[anchor].next = index;
    }
    if (tail_ == anchor)
        tail_ = index;
    lines_.push_back(line);
    return index;
}

ProfileFile::Section &ProfileFile::AddSectionAtEnd(std::string_view file_name)
{
    std::size_t last_visible = kNone;
    for (std::size_t i = head_; i != kNone; i = lines_[i].next)
        if (!lines_[i].removed)
            last_visible = i;
    if (last_visible != kNone && lines_[last_visible].syntax.kind != LineKind::Blank)
        InsertAfter(tail_, "");
    std::string header = "[";
    header += file_name;
    header += ']';
    const std::size_t line = InsertAfter(tail_, header);
    section_ids_.emplace(Fold(file_name), sections_.size());
    Section &section = sections_.emplace_back();
    section.headers.push_back(line);
    section.indexed = true;
    return section;
}

void ProfileFile::AddEntry(Section &section, std::string_view file_key, std::string_view file_value)
{
    std::string text(file_key);
    text += '=';
    text += file_value;
    const std::size_t line = InsertAfter(AppendPoint(section), text);
    section.keys.try_emplace(Fold(file_key), line);
    section.last_entry = line;
}

void ProfileFile::RemoveEntries(Section &section)
{
    for (const std::size_t header : section.headers)
        for (std::size_t i = lines_[header].next;
             i != kNone && lines_[i].syntax.kind != LineKind::Section; i = lines_[i].next)
            if (lines_[i].syntax.kind == LineKind::Entry)
                lines_[i].removed = true;
    section.keys.clear();
    section.last_entry = kNone;
    section.indexed = true;
}

std::string ProfileFile::ReadKey(std::string_view section, std::string_view key, std::string_view fallback,
                                 std::size_t size)
{
    Section *found = FindSection(WantedName(section, utf8_));
    if (found == nullptr)
        return std::string(fallback);
    Indexed(*found);
    const auto it = found->keys.find(Fold(WantedName(key, utf8_)));
    if (it == found->keys.end())
        return std::string(fallback);
    const Line &line = lines_[it->second];
    return DeliverValue(
        line.text.substr(line.syntax.value_begin, line.syntax.value_end - line.syntax.value_begin), utf8_, size);
}

void ProfileFile::WriteKey(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string file_section = WantedName(section, utf8_);
    const std::string file_key = WantedName(key, utf8_);
    const std::string file_value = ToFile(value);
    Section *found = FindSection(file_section);
    Section &target = found ? Indexed(*found) : AddSectionAtEnd(file_section);
    const auto it = target.keys.find(Fold(file_key));
    if (it == target.keys.end()) {
        AddEntry(target, file_key, file_value);
        return;
    }
    Line &line = lines_[it->second];
    const LineSyntax old = line.syntax;
    if (line.text.substr(old.value_begin, old.value_end - old.value_begin) == file_value)
        return;
    std::string text(line.text.substr(0, old.value_begin));
    text += file_value;
    text += line.text.substr(old.value_end);
    line.text = Keep(text);
    line.syntax.value_end = old.value_begin + file_value.size();
}

void ProfileFile::ClearSection(std::string_view section)
{
    if (Section *found = FindSection(WantedName(section, utf8_)))
        RemoveEntries(*found);
}

void ProfileFile::ReplaceSection(std::string_view section, std::size_t count,
                                 const std::function<void(std::size_t, std::string &, std::string &)> &make)
{
    const std::string file_section = WantedName(section, utf8_);
    Section *found = FindSection(file_section);
    if (found)
        RemoveEntries(*found);
    if (count == 0)
        return;
    Section &target = found ? *found : AddSectionAtEnd(file_section);
    std::string key, value, text;
    std::size_t anchor = AppendPoint(target);
    for (std::size_t i = 0; i < count; ++i) {
        key.clear();
        value.clear();
        make(i, key, value);
        text.assign(WantedName(key, utf8_));
        text += '=';
        text += ToFile(value);
        anchor = InsertAfter(anchor, text);
    }
    // The keys are distinct, so the index is only needed if asked for later.
    target.last_entry = anchor;
    target.indexed = false;
}

std::string ProfileFile::Serialize() const
{
    std::size_t size = mark_.size();
    for (std::size_t i = head_; i != kNone; i = lines_[i].next)
        size += lines_[i].text.size() + eol_.size();
    std::string out;
    out.reserve(size);
    out += mark_;
    bool owes_ending = false; // the line before had no ending of its own
    for (std::size_t i = head_; i != kNone; i = lines_[i].next) {
        const Line &line = lines_[i];
        if (line.removed)
            continue;
        if (owes_ending)
            out += eol_;
        out += line.text;
        out += line.eol;
        owes_ending = line.eol.empty();
    }
    return out;
}

} // namespace datafile
