/*
 * Tests a streaming XML writer whose calls must nest: Declaration, then StartElement, its
 * attributes, children or Text and EndElement, then EndDocument. Write runs a body of such calls
 * into a string so each layout's exact bytes can be compared. Escaping is checked by parsing the
 * output back with pugixml and comparing values, not by comparing bytes. Other tests cover output
 * sent in chunks to a callback, the logic_error thrown for calls out of order, and the error
 * raised when the stream fails.
 */
#include "core/base/xml_writer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

using namespace curvella;

namespace {

// Everything the body writes lands between the declaration and EndDocument. The expected strings
// therefore include the line break that EndDocument adds at the end in the Indented and Compact
// layouts.
std::string Write(TXmlLayout layout, const std::function<void(TXmlWriter&)>& body) {
  std::ostringstream out;
  TXmlWriter w(out, layout);
  w.Declaration();
  body(w);
  w.EndDocument();
  return out.str();
}

// Covers each shape once: an attribute on the document element, an element with no content that
// must close as "<Empty .../>", a nested group, and a leaf whose text keeps its end tag on the
// same line.
void Sample(TXmlWriter& w) {
  w.StartElement("Root");
  w.IntAttribute("Version", 2);
  w.StartElement("Empty");
  w.BoolAttribute("On", true);
  w.EndElement();
  w.StartElement("Group");
  w.StartElement("Leaf");
  w.Text("text");
  w.EndElement();
  w.EndElement();
  w.EndElement();
}

}  // namespace

// Each level of depth adds two blanks: Empty and Group are at depth 1 ("  "), Leaf at depth 2 ("
// "). Every line ends in CR LF.
TEST(XmlWriter, IndentedLayoutUsesCrLfAndTwoBlanksPerLevel) {
  EXPECT_EQ(Write(TXmlLayout::Indented, Sample),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
            "<Root Version=\"2\">\r\n"
            "  <Empty On=\"true\"/>\r\n"
            "  <Group>\r\n"
            "    <Leaf>text</Leaf>\r\n"
            "  </Group>\r\n"
            "</Root>\r\n");
}

// Compact drops the indentation but keeps CR LF after the declaration and after the last end tag.
// SingleLine writes no line break at all, not even at the end.
TEST(XmlWriter, CompactAndSingleLineLayouts) {
  const std::string body = "<Root Version=\"2\"><Empty On=\"true\"/><Group><Leaf>text</Leaf></Group></Root>";
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
  EXPECT_EQ(Write(TXmlLayout::Compact, Sample), decl + "\r\n" + body + "\r\n");
  EXPECT_EQ(Write(TXmlLayout::SingleLine, Sample), decl + body);
}

// The indentation stops only inside Mixed, which holds text. A still puts Mixed on its own
// indented line, and "</A>" still starts a new line.
TEST(XmlWriter, TextInsideAnElementStopsIndentation) {
  // Blanks added around a child would become part of the parent's text.
  const std::string xml = Write(TXmlLayout::Indented, [](TXmlWriter& w) {
    w.StartElement("A");
    w.StartElement("Mixed");
    w.Text("before");
    w.StartElement("B");
    w.StartElement("C");
    w.EndElement();
    w.EndElement();
    w.EndElement();
    w.EndElement();
  });
  EXPECT_NE(xml.find("<A>\r\n  <Mixed>before<B><C/></B></Mixed>\r\n</A>"), std::string::npos) << xml;
}

// Every value goes through both an attribute and a text node, so one case tests both kinds of
// escaping.
TEST(XmlWriter, EscapingSurvivesAParser) {
  struct Case {
    const char* name;
    std::string value;
  };
  const Case cases[] = {
      {"markup", "a<b>&c\"d'e"},
      {"line breaks", "one\r\ntwo\nthree\rfour"},
      {"tab and blanks", "\t lead  trail "},
      {"control", std::string("x\x04y\x1Fz")},
      {"utf8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
      {"only blanks", "   "},
  };
  for (const auto& c : cases) {
    const std::string xml = Write(TXmlLayout::Indented, [&](TXmlWriter& w) {
      w.StartElement("R");
      w.Attribute("A", c.value);
      w.StartElement("T");
      w.Text(c.value);
      w.EndElement();
      w.EndElement();
    });
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps a text node made only of blanks. pugixml would otherwise drop
    // it, and the "only blanks" case could not compare.
    ASSERT_TRUE(doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single)) << c.name;
    EXPECT_EQ(doc.child("R").attribute("A").value(), c.value) << c.name;
    EXPECT_EQ(doc.child("R").child("T").text().get(), c.value) << c.name;
  }
}

// Attributes also escape the quote, tab, LF and CR, because an XML parser turns raw whitespace in
// an attribute value into blanks. Text keeps the quote, tab and LF as they are, but must still
// write CR as "&#13;", since parsers turn CR into LF.
TEST(XmlWriter, EscapedForms) {
  std::string attr, text;
  TXmlWriter::AppendEscapedAttribute(attr, "<&>\"\t\n\r");
  TXmlWriter::AppendEscapedText(text, "<&>\"\t\n\r");
  EXPECT_EQ(attr, "&lt;&amp;&gt;&quot;&#9;&#10;&#13;");
  EXPECT_EQ(text, "&lt;&amp;&gt;\"\t\n&#13;");
}

// The writer lives in the inner block, so it is gone before the collected chunks are parsed. 20000
// Point elements must come back in order, numbered 0 to 19999.
TEST(XmlWriter, StreamsLargeDocumentsInChunksToACallback) {
  std::string collected;
  size_t calls = 0;
  {
    TXmlWriter w(
        [&](std::string_view chunk) {
          ++calls;
          collected.append(chunk);
        },
        TXmlLayout::Compact);
    w.Declaration();
    w.StartElement("Values");
    for (int i = 0; i < 20000; ++i) {
      w.StartElement("Point");
      w.IntAttribute("X", i);
      w.EndElement();
    }
    w.EndDocument();
  }
  EXPECT_GT(calls, 2u) << "the buffer goes out before the document ends";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(collected.c_str()));
  size_t n = 0;
  for (auto p : doc.child("Values").children("Point")) {
    EXPECT_EQ(p.attribute("X").as_int(), static_cast<int>(n));
    ++n;
  }
  EXPECT_EQ(n, 20000u);
}

// The one writer collects three refusals: closing or writing text with no element open, adding an
// attribute after a child has closed, and starting a second element after the document element has
// closed.
TEST(XmlWriter, MisuseIsRefused) {
  std::ostringstream out;
  TXmlWriter w(out);
  EXPECT_THROW(w.EndElement(), std::logic_error);
  EXPECT_THROW(w.Text("x"), std::logic_error);
  w.StartElement("R");
  w.StartElement("C");
  w.EndElement();
  EXPECT_THROW(w.Attribute("late", "1"), std::logic_error) << "attributes belong in the start tag";
  w.EndElement();
  EXPECT_THROW(w.StartElement("Second"), std::logic_error) << "one document element only";
}

// The stream is bad from the start, but the test expects the throw only from EndDocument.
// Declaration and StartElement must not throw, or the test fails before its expectation.
TEST(XmlWriter, FailingStreamRaises) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  TXmlWriter w(out);
  w.Declaration();
  w.StartElement("R");
  EXPECT_ANY_THROW(w.EndDocument());
}
