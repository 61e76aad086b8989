// The property-list reader over pugixml. Property lists come from the assets and, in tests
// and fuzzing, from anywhere: every shape of input must read as some value or as empty.
#include "engine/io/Plist.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace eng {

namespace {

// Deeper nesting than any of our files has is taken as hostile: it would only serve to
// exhaust the stack of the recursive reader.
constexpr int kMaxDepth = 64;

// A recursive reader: readValue() picks by tag, and readDict() and readArray() call it back one
// level deeper. Trouble comes in two grades. A bad number or unknown element is logged and
// replaced by 0 or left out, while fail() gives up the whole list.
struct Reader {
    // Only a reference: the string must outlive the reader.
    const std::string& name;
    bool failed = false;

    // Logs the first failure only. The flag stays set, which ends the loops of all enclosing dicts
    // and arrays.
    void fail(const char* what, const pugi::xml_node& node) {
        if (!failed) {
            ENG_LOG_ERROR("plist %s: %s at offset %td", name.c_str(), what, node.offset_debug());
        }
        failed = true;
    }

    // Anything after a number but blanks is not part of it: read the number, say what was left.
    void warnTrailing(const char* kind, const char* text, const char* end) {
        while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
            ++end;
        }
        if (*end) {
            ENG_LOG_WARN("plist %s: %s \"%s\" has trailing \"%s\", ignored", name.c_str(), kind, text, end);
        }
    }

    // Decimal, or hexadecimal after "0x" as property-list writers put masks and colours; a
    // leading zero is no octal prefix.
    Value readInteger(const pugi::xml_node& node) {
        const char* text = node.child_value();
        const char* digits = text;
        // strtoll would skip blanks by itself, but the test for a sign and "0x" needs the first
        // real character. " -0x10" is seen as hexadecimal and gives -16, while "010" is read in
        // base 10 and gives 10.
        while (*digits == ' ' || *digits == '\t' || *digits == '\n' || *digits == '\r') {
            ++digits;
        }
        const char* afterSign = digits + (*digits == '-' || *digits == '+' ? 1 : 0);
        const bool hex = afterSign[0] == '0' && (afterSign[1] == 'x' || afterSign[1] == 'X');
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would look like one
        // of ours.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(digits, &end, hex ? 16 : 10);
        if (end == digits) {
            ENG_LOG_WARN("plist %s: integer \"%s\" is no number, read as 0", name.c_str(), text);
            return Value(0);
        }
        warnTrailing("integer", text, end);
        if (errno == ERANGE || v > INT_MAX || v < INT_MIN) {
            ENG_LOG_WARN("plist %s: integer %s outside 32 bits, clamped", name.c_str(), text);
            // The sign picks the limit: 3000000000 becomes 2147483647.
            v = v > 0 ? INT_MAX : INT_MIN;
        }
        return Value(static_cast<int>(v));
    }

    Value readReal(const pugi::xml_node& node) {
        const char* text = node.child_value();
        char* end = nullptr;
        // No prefix to look for here, so strtod may skip the leading blanks itself.
        double d = std::strtod(text, &end);
        if (end == text) {
            ENG_LOG_WARN("plist %s: real \"%s\" is no number, read as 0", name.c_str(), text);
            return Value(0.0);
        }
        warnTrailing("real", text, end);
        return Value(d);
    }

    // Walks the children as pairs of a key element and the next element after it. On failure it
    // returns what it has so far, which parsePlist() throws away.
    Value readDict(const pugi::xml_node& node, int depth) {
        ValueMap out;
        pugi::xml_node child = node.first_child();
        while (child && !failed) {
            if (child.type() != pugi::node_element) {
                child = child.next_sibling();
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                fail("value without a key in a dict", child);
                break;
            }
            std::string key = child.child_value();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) {
                valueNode = valueNode.next_sibling();
            }
            // The element found may itself be a key, so the walk goes on from it rather than past
            // it: key a, key b, integer 1 gives only b = 1. With nothing left, the empty node ends
            // the loop.
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
                ENG_LOG_WARN("plist %s: key \"%s\" has no value, skipped", name.c_str(), key.c_str());
                child = valueNode;
                continue;
            }
            Value v = readValue(valueNode, depth + 1);
            // An element that could not be read leaves its key out altogether. Of duplicate keys,
            // the last with a readable value wins.
            if (!v.isNone()) {
                out.insert_or_assign(std::move(key), std::move(v));
            }
            child = valueNode.next_sibling();
        }
        return Value(std::move(out));
    }

    Value readArray(const pugi::xml_node& node, int depth) {
        ValueVector out;
        for (pugi::xml_node child = node.first_child(); child && !failed; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            Value v = readValue(child, depth + 1);
            // Skipped elements leave no gap: a string, a date and a string give two items, the
            // second string at index 1.
            if (!v.isNone()) {
                out.push_back(std::move(v));
            }
        }
        return Value(std::move(out));
    }

    Value readValue(const pugi::xml_node& node, int depth) {
        // The top dict is at depth 0 and its values at 1, so level 64 is still read and level 65
        // fails, even for a plain string.
        if (depth > kMaxDepth) {
            fail("nesting too deep", node);
            return {};
        }
        const char* tag = node.name();
        if (std::strcmp(tag, "string") == 0) {
            return Value(std::string(node.child_value()));
        }
        if (std::strcmp(tag, "integer") == 0) {
            return readInteger(node);
        }
        if (std::strcmp(tag, "real") == 0) {
            return readReal(node);
        }
        if (std::strcmp(tag, "true") == 0) {
            return Value(true);
        }
        if (std::strcmp(tag, "false") == 0) {
            return Value(false);
        }
        if (std::strcmp(tag, "dict") == 0) {
            return readDict(node, depth);
        }
        if (std::strcmp(tag, "array") == 0) {
            return readArray(node, depth);
        }
        ENG_LOG_WARN("plist %s: element <%s> is not read, skipped", name.c_str(), tag);
        // The empty value tells the calling dict or array to leave this element out.
        return {};
    }
};

} // namespace

// Each failure gives an empty map, which looks the same as an empty dict; only the log tells them
// apart.
ValueMap parsePlist(const std::string& xml, const std::string& nameForLog) {
    pugi::xml_document doc;
    // A text of blanks alone is a value ("<string> </string>"); blanks between elements are not.
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        ENG_LOG_ERROR("plist %s: malformed XML (%s at offset %td), read as empty", nameForLog.c_str(),
                      parsed.description(), parsed.offset);
        return {};
    }
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional: a document whose root is the dict itself is read too.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!root || std::strcmp(root.name(), "dict") != 0) {
        ENG_LOG_ERROR("plist %s: no top-level dict, read as empty", nameForLog.c_str());
        return {};
    }
    Reader reader{nameForLog};
    Value top = reader.readDict(root, 0);
    // A partly read list is dropped as a whole, so callers never see half of one.
    if (reader.failed) {
        ENG_LOG_ERROR("plist %s: read as empty", nameForLog.c_str());
        return {};
    }
    return top.asDict();
}

ValueMap readPlistFile(const std::string& path) {
    std::string xml;
    if (!FileUtils::readText(path, xml)) {
        ENG_LOG_ERROR("plist %s: cannot be read, read as empty", path.c_str());
        return {};
    }
    // The path doubles as the name in the log messages.
    return parsePlist(xml, path);
}

} // namespace eng
