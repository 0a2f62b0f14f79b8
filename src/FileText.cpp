/*
 * Converts the reader's outcome into the text's own result, and builds a text from bytes held in
 * memory without any file.
 */
#include "FileText.h"

#include <utility>

#include "FileReader.h"

FileText::Result FileText::Load(const std::string& fileName, FileText& text, int& error) {
    switch (FileReader::ReadText(fileName, text.bytes_, error)) {
        case FileReader::Result::OK:
            return Result::OK;
        case FileReader::Result::CANNOT_OPEN:
            return Result::CANNOT_OPEN;
        case FileReader::Result::CANNOT_READ:
            // A read failure leaves the switch and reaches the final return.
            break;
    }
    return Result::CANNOT_READ;
}

FileText FileText::FromString(std::string bytes) {
    FileText text;
    text.bytes_ = std::move(bytes);
    return text;
}
