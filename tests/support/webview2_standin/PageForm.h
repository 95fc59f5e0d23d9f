// A form of a shown document as a click on its submit button sends it: where
// to, how, and the name and value of each field it carries, read from the
// body as the browser serialises it (PageDocument.h); and those fields
// written as application/x-www-form-urlencoded in the document's encoding.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "PageDocument.h"

namespace korvex::standin {

struct FormField {
    std::wstring name;
    std::wstring value;
};

struct PageForm {
    std::wstring action;            // absolute, resolved against the document's address
    bool post = false;              // method="post"; else a GET with the fields as its query
    std::vector<FormField> fields;  // in document order
};

// The body's first form: its text inputs (and checked boxes), the chosen
// option of each list and its text areas; nothing without a form.
std::optional<PageForm> FirstFormOf(const PageDocument& document);

// "Call=JA1ABC&QTH=%93%8C..." with the bytes of `codePage`.
std::string FormUrlEncoded(const std::vector<FormField>& fields, UINT codePage);

}  // namespace korvex::standin
