/*
 * Checks XmlStream by its trace of events. eventsOf runs the pull loop, feeding another piece when
 * the stream asks for one, and renders what comes back as a single string. The tests compare that
 * string with an expected trace, so the order of events, the joining of text and the point where
 * an error ends the reading are checked together.
 */
#include "formats/XmlStream.h"

#include <gtest/gtest.h>

namespace fa {
namespace {

// The events of a text fed in pieces of `piece` bytes, one line each:
// "<name a=v>", "</name>", "'text'", then "done" or "error".
std::string eventsOf(std::string_view xml, std::size_t piece, std::size_t mostToken = 1 << 20) {
  XmlStream stream(mostToken);
  std::string told;
  std::size_t fed = 0;
  while (true) {
    const XmlStream::Event event = stream.next();
    switch (event) {
      case XmlStream::Event::NeedMore:
        // finish is called only when the stream asks again after the last piece. fed may run past
        // the size, but substr cuts the last piece to what is left.
        if (fed >= xml.size()) {
          stream.finish();
        } else {
          stream.feed(xml.substr(fed, piece));
          fed += piece;
        }
        break;
      case XmlStream::Event::Start:
        told += "<" + std::string(stream.name());
        if (!stream.attribute("r").empty()) told += " r=" + std::string(stream.attribute("r"));
        told += ">";
        break;
      case XmlStream::Event::End:
        told += "</" + std::string(stream.name()) + ">";
        break;
      case XmlStream::Event::Text:
        told += "'" + stream.text() + "'";
        break;
      case XmlStream::Event::Done:
        return told + "done";
      case XmlStream::Event::Error:
        return told + "error";
    }
  }
}

TEST(XmlStream, ReadsTheSameWhateverPiecesTheTextComesIn) {
  const struct {
    std::string_view xml;
    const char* events;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<x:a r='1&gt;2'><b/><!-- c --><t>&lt;&amp;&#x41;&#66;</t></x:a>\n",
       "<a r=1>2><b></b><t>'<&AB'</t></a>done"},
      {"\xEF\xBB\xBF<a r=\"x>y\"><![CDATA[<v>]]></a>", "<a r=x>y>'<v>'</a>done"},
      {"<a>&bogus;</a>", "<a>error"},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "error"},
      {"<a><b></a>", "<a><b></a>error"},
      {"<a>", "<a>error"},
      {"text<a/>", "error"},
      {std::string_view("<a>1\0.5</a>", 12), "<a>error"},  // XML has no NUL
  };
  for (const auto& c : cases) {
    // Single bytes split every tag, entity and byte order mark; 4096 hands each case over whole.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      EXPECT_EQ(c.events, eventsOf(c.xml, piece)) << c.xml << " in pieces of " << piece;
    }
  }
}

TEST(XmlStream, ATokenLongerThanTheLimitIsAnError) {
  const std::string longText = "<a>" + std::string(100, 'x') + "</a>";
  // The 100 x's outgrow a limit of 50, and no partial text is told before the error.
  EXPECT_EQ("<a>error", eventsOf(longText, 7, 50));
  EXPECT_EQ("<a>'" + std::string(100, 'x') + "'</a>done", eventsOf(longText, 7, 200));
}

}  // namespace
}  // namespace fa
