/*
 * Feeds small documents to the XML reader, builds trees by hand, writes them out and compares the
 * results as text. Describe flattens a tree into one line and Parsed does so for a piece of
 * source, so a case is a pair of strings. The writer is tested mostly by going round: a tree is
 * written, read into a fresh document and compared or written again, as reader and writer must
 * agree on blanks, quotes and references. The last part stores plain and packed documents through
 * the file layer and patches the packed header to see which sizes are refused.
 */
#include "core/files/TFile.h"
#include "core/xml/TXmlNode.h"
#include "core/xml/XmlEscape.h"
#include "core/xml/Zxml.h"

#include "FileLayerFixture.h"

#include <string>
#include <vector>

namespace {

// The tree in one line: name[attr=value(q)]{text}(children).
std::string Describe(const TXmlNode& node)
{
    // The document node has no name, so the line for a whole document starts straight with "{" or
    // "(".
    std::string out = node.GetName().CStr();
    // Whether a value was quoted is part of the tree, because the writer puts it out the same way;
    // "(q)" keeps the two kinds apart in comparisons.
    for (const TXmlAttribute& attribute : node.Attributes())
        out += std::string("[") + attribute.name.CStr() + "=" + attribute.value.CStr() + (attribute.quoted ? "(q)" : "") + "]";
    if (node.GetTextLength() > 0)
        out += std::string("{") + node.GetText().CStr() + "}";
    if (node.HasChildren()) {
        out += "(";
        for (size_t i = 0; i < node.ChildCount(); ++i)
            out += (i ? "," : "") + Describe(*node.ChildAt(i));
        out += ")";
    }
    return out;
}

std::string Parsed(const std::string& text)
{
    TXmlNode document;
    // The length is passed along, so the reader does not depend on a terminating zero.
    document.ParseBuffer(text.data(), text.size());
    return Describe(document);
}

struct TParseCase {
    const char* input;
    const char* tree;
};

}  // namespace

TEST(XmlParse, WordRulesOfTheDialect)
{
    // Text is a row of words joined by single blanks, and "=" is a word of its own, so x=y becomes
    // "x = y". A quoted stretch is one word and keeps its blanks. Closing tags close the innermost
    // element whatever they name, which is why </c> ends <b> and "after" belongs to <a>. In an
    // unquoted value a slash belongs to the value unless ">" follows it: href=/x keeps it, v=x/>
    // closes the element. Numeric references are cut to a byte: 328 - 256 = 72, an "H".
    const TParseCase cases[] = {
        {"<a x=\"1\" y=2>hello   big   world</a>", "(a[x=1(q)][y=2]{hello big world})"},
        {"<a>1 &lt; 2</a>", "(a{1 < 2})"},
        {"<a>&lt;b&gt;</a>", "(a{<b>})"},
        {"<?xml version=\"1.0\"?><root/>", "(?xml[version=1.0(q)],root)"},
        {"<a><b/><d></d></a>", "(a(b,d))"},
        {"<a><br/>x</a>", "(a{x}(br))"},
        {"<a><b />x</a>", "(a{x}(b))"},
        {"<!DOCTYPE html><!-- note --><a/>", "(!DOCTYPE,!--,a)"},  // a name without "=" is dropped,
        {"<a>say \"two  blanks\" here</a>", "(a{say two  blanks here})"},
        {"<a>x=y > z</a>", "(a{x = y > z})"},
        {"<a><b></c>after</a>", "(a{after}(b))"},  // closing tags are not matched
        {"<a>&#72;&#105;&#x41;</a>", "(a{Hi})"},    // hex references decode to byte 0, which ends the text
        {"<a>&#328;&amp &bogus;</a>", "(a{H&amp &bogus;})"},
        {"<a href=/x>t</a>", "(a[href=/x]{t})"},
        {"<a v=x/>t", "{t}(a[v=x])"},
        {"<a k=\"\">t</a>", "(a[k=(q)]{t})"},
        {"<a>\"&lt;b\"</a>", "(a{<b})"},
        {"<a", "(a)"},
        {"plain words", "{plain words}"},
        {"", ""},
    };
    for (const TParseCase& c : cases)
        EXPECT_EQ(Parsed(c.input), c.tree) << c.input;
}

TEST(XmlParse, NamesAndLookupsAreCaseSensitive)
{
    TXmlNode document;
    // Two names that differ in case alone and an attribute given twice: lookups must keep the
    // names apart and take the first of the duplicates.
    document.ParseString("<root><Item k=\"1\" k=\"2\">A</Item><item>b</item></root>");
    TXmlNode* root = document.FindChild("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetChildText("item"), "b");
    EXPECT_EQ(root->GetChildText("Item"), "A");
    EXPECT_EQ(root->GetChildText("ITEM"), "");
    bool quoted = false;
    EXPECT_EQ(root->FindChild("Item")->GetAttribute("k", &quoted), "1");  // first of duplicates
    EXPECT_TRUE(quoted);
    // A missing attribute gives an empty string, as a missing child gives an empty text, so
    // callers cannot tell it from one that is present but empty.
    EXPECT_EQ(root->FindChild("Item")->GetAttribute("missing"), "");
}

TEST(XmlParse, ByteFFInAStringSourceIsAByte)
{
    const char bytes[] = "\xFF";
    TGetCharString source(bytes, 1);
    // The byte must come back as 255. Taken through a signed char it would be -1, the value that
    // means the end of the source.
    EXPECT_EQ(source.Get(), 0xFF);
    EXPECT_EQ(source.Get(), -1);

    // As a lead byte it brings three more bytes into its sequence.
    std::string text = "<a>x\xFF<b> c</a>";
    TXmlNode document;
    document.ParseBuffer(text.data(), text.size());
    ASSERT_NE(document.FindChild("a"), nullptr);
    // The three bytes taken along are "<", "b" and ">", so they stay text and open no element.
    EXPECT_EQ(std::string(document.FindChild("a")->GetText().CStr()), "x\xFF<b> c");
    EXPECT_FALSE(document.FindChild("a")->HasChildren());
}

TEST(XmlParse, DeepNestingStopsInsteadOfOverflowingTheStack)
{
    std::string text;
    // None of these elements is closed, so the reader reaches the end of the input at full depth.
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    TXmlNode document;
    document.ParseBuffer(text.data(), text.size());
    int depth = 0;
    // Follows the first children in a loop; a recursive walk such as Describe would itself use
    // stack for each level.
    for (const TXmlNode* node = &document; node->HasChildren(); node = node->ChildAt(0))
        ++depth;
    EXPECT_LE(depth, 1001);
    // The lower bound shows that the reader still nests to a useful depth and does not simply give
    // up on such input.
    EXPECT_GE(depth, 100);
}

// Elements below the limit are left out with what they hold, and what
// follows them is still read: a document the reader gives is one that it
// reads again as the same, so a later save drops nothing after a deep
// element.
TEST(XmlParse, ReaderAndWriterAgreeAtTheNestingLimit)
{
    struct TCase {
        const char* name;
        int depth;          // <a> elements nested in <r>
        const char* inner;  // what the innermost holds
    } const cases[] = {
        {"self-closing at the limit", 999, "<e/>"},
        {"one too deep", 1000, "x"},
        {"far too deep", 3000, "<b>y</b>"},
    };
    // The <r> is level 1, so 999 nested <a> reach level 1000 and <e/> would be level 1001, the
    // first to be left out. With 1000 of them the innermost <a> itself is one too deep.
    for (const TCase& c : cases) {
        std::string text = "<r>";
        for (int i = 0; i < c.depth; ++i)
            text += "<a>";
        text += c.inner;
        for (int i = 0; i < c.depth; ++i)
            text += "</a>";
        // One element follows the deep part inside <r> and one outside it. If the reader lost
        // count of closing tags while skipping, they would end up under the wrong parent or
        // vanish.
        text += "<after>kept</after></r><last/>";
        TXmlNode document;
        document.ParseBuffer(text.data(), text.size());
        TXmlNode* root = document.FindChild("r");
        ASSERT_NE(root, nullptr) << c.name;
        EXPECT_STREQ(root->GetChildText("after").CStr(), "kept") << c.name;
        EXPECT_NE(document.FindChild("last"), nullptr) << c.name;
        int depth = 0;
        for (const TXmlNode* node = &document; node->HasChildren(); node = node->ChildAt(0))
            ++depth;
        EXPECT_LE(depth, 1000) << c.name;

        // Writing the root alone and reading it back gives a new document node around it, hence
        // the single child compared below.
        const std::string written = root->ToString().CStr();
        TXmlNode again;
        again.ParseString(written.c_str());
        ASSERT_EQ(again.ChildCount(), 1u) << c.name;
        EXPECT_EQ(Describe(*again.ChildAt(0)), Describe(*root)) << c.name;
        EXPECT_EQ(std::string(again.ChildAt(0)->ToString().CStr()), written) << c.name;
    }
}

TEST(XmlTree, ChildrenAttributesAndIteration)
{
    TXmlNode root("root");
    TXmlNode* a = root.AddChild("a");
    TXmlNode* b = root.AddChild("b");
    root.AddChild("c");
    // SetAttribute replaces a value of the same name in place; AddAttribute can also state that
    // the value goes unquoted.
    root.SetAttribute("k", "1");
    root.SetAttribute("k", "2");
    root.AddAttribute("bare", "3", false);
    root.SetAttribute("bare", "4");

    // FirstChild puts the cursor before the first child. NextChild then hands out one child and
    // moves on, and gives false at the end.
    root.FirstChild();
    TString name;
    TXmlNode* node = nullptr;
    ASSERT_TRUE(root.NextChild(&name, &node));
    EXPECT_EQ(name, "a");
    EXPECT_EQ(node, a);
    // The cursor stands at b when b is removed, so it has to end up at c without skipping it or
    // touching the removed node. The pointer b must not be used after this.
    root.RemoveChild(b);
    ASSERT_TRUE(root.NextChild(&name, &node));
    EXPECT_EQ(name, "c");
    EXPECT_FALSE(root.NextChild(&name, &node));

    std::vector<std::string> seen;
    TString value;
    root.FirstAttribute();
    while (root.NextAttribute(&name, &value))
        seen.push_back(std::string(name.CStr()) + "=" + value.CStr());
    // Attributes come in the order in which they were first added, and setting one again adds no
    // second entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"k=2", "bare=4"}));
    bool quoted = false;
    root.GetAttribute("bare", &quoted);
    EXPECT_TRUE(quoted);  // SetAttribute quotes
}

// A section written again after ClearContent holds what was added and
// nothing of what it held before, whether a child is made anew or made of
// a removed one of the same name (in order, text kept only when the same).
TEST(XmlTree, ContentAddedAfterClearingHoldsOnlyWhatWasAdded)
{
    TXmlNode document;
    document.ParseString("<s k=v>t<a k=1>old<x/></a><a>2</a><b>3</b><d>4</d></s>");
    TXmlNode* section = document.FindChild("s");
    ASSERT_NE(section, nullptr);
    // Clearing takes the attributes, the text and the children, so nothing but the name is left.
    section->ClearContent();
    EXPECT_EQ(Describe(*section), "s");
    // The first <a> used to hold k=1, "old" and <x>, none of which may show up again. The second
    // turns from 2 to 5, <c> is new, <b> gets the text it had before, and <d>, which is not added,
    // stays away.
    section->AddChild("a");
    section->AddTextChild("a", "5");
    section->AddTextChild("c", TString("x"));
    section->AddTextChild("b", "3");
    EXPECT_EQ(Describe(*section), "s(a,a{5},c{x},b{3})");
    // Cleared again, the children of the first clearing are gone for good.
    section->ClearContent();
    // An empty text counts as no text, so <d> is described and written without a text line.
    section->AddTextChild("d", "");
    section->AddChild("a")->AddTextChild("x", "y");
    EXPECT_EQ(Describe(*section), "s(d,a(x{y}))");
    EXPECT_STREQ(section->ToString().CStr(), "<s>\n    <d>\n    </d>\n    <a>\n        <x>\n        y\n        </x>\n    </a>\n</s>\n");
}

// The first child of a name stays in its place, the later ones of that
// name go, and the child cursor stays on the same next child.
TEST(XmlTree, FindChildAloneRemovesTheLaterChildrenOfItsName)
{
    TXmlNode document;
    document.ParseString("<r><x>1</x><s>a</s><y/><s>b</s><s>c</s><z/></r>");
    TXmlNode* r = document.FindChild("r");
    ASSERT_NE(r, nullptr);
    r->FirstChild();
    // The five steps pass x, s, y, s and s.
    for (int i = 0; i < 5; ++i)
        r->NextChild(nullptr, nullptr);  // the next is <z>
    // Two children before the cursor go away, so its index must fall from 5 to 3, where <z> now
    // stands. Left alone it would point past the end.
    TXmlNode* first = r->FindChildAlone("s");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), "a");
    EXPECT_EQ(Describe(*r), "r(x{1},s{a},y,z)");
    TString next;
    ASSERT_TRUE(r->NextChild(&next, nullptr));
    EXPECT_EQ(next, "z");
    // A name that no child has gives null and removes nothing.
    EXPECT_EQ(r->FindChildAlone("w"), nullptr);
    EXPECT_EQ(r->ChildCount(), 4u);
}

// Elements read with the same text share its string; changing one text
// changes no other.
TEST(XmlTree, ElementsReadWithTheSameTextChangeAlone)
{
    TXmlNode document;
    document.ParseString("<r><a>1</a><b>1</b><c>1 2</c></r>");
    TXmlNode* r = document.FindChild("r");
    ASSERT_NE(r, nullptr);
    // Appending joins with a blank, as the reader does between words: "1" and "more" make "1
    // more". A change made in the shared string would show in <b> as well.
    r->FindChild("a")->AppendText("more", 4);
    r->FindChild("b")->SetText("9");
    EXPECT_EQ(Describe(*r), "r(a{1 more},b{9},c{1 2})");
}

TEST(XmlWrite, IndentedLayout)
{
    TXmlNode e("e");
    e.SetAttribute("k", "v");
    e.SetText("t");
    e.AddChild("d");
    // Attributes stand on lines of their own, one level deeper than the tag. Text stands at the
    // level of its element, children one level deeper, and an empty element still gets both tags.
    EXPECT_STREQ(e.ToString().CStr(), "<e\n    k=\"v\">\nt\n    <d>\n    </d>\n</e>\n");

    TXmlNode bare("b");
    bare.AddAttribute("n", "1", false);
    EXPECT_STREQ(bare.ToString().CStr(), "<b\n    n=1>\n</b>\n");
}

TEST(XmlWrite, EscapesRoundTripByteForByte)
{
    // References stand for bytes, not characters: the two bytes C3 and A9 become 195 and 169.
    EXPECT_STREQ(XmlEscape("\xC3\xA9").CStr(), "&#195;&#169;");
    // A tab is written as a reference because the reader takes a plain one for a blank between
    // words.
    EXPECT_STREQ(XmlEscape("<&>\"'\t").CStr(), "&lt;&amp;&gt;&quot;&apos;&#9;");

    TXmlNode root("root");
    root.SetAttribute("name", "caf\xC3\xA9 \"quoted\" & <tag>");
    root.AddChild("line")->SetText("tab\there");
    TXmlNode reread;
    reread.ParseString(root.ToString().CStr());
    TXmlNode* again = reread.FindChild("root");
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetAttribute("name").CStr(), "caf\xC3\xA9 \"quoted\" & <tag>");
    EXPECT_STREQ(again->GetChildText("line").CStr(), "tab\there");
}

// The reader joins words with single blanks and reads "=" as a word of its
// own; a text that would change goes out as one quoted word and comes back
// unchanged, and other texts are written as they always were.
TEST(XmlWrite, TextsKeepTheirBlanks)
{
    struct TCase {
        const char* text;
        const char* written;
    };
    // Unquoted, "Casa  Rossa" would come back with one blank, " true" without its first, and "a=b"
    // as "a = b". Quotes inside a text are escaped either way, so they cannot end the added pair
    // early; the last two texts survive joining and get no pair.
    const TCase cases[] = {
        {"Casa  Rossa", "\"Casa  Rossa\""},
        {" true", "\" true\""},
        {"true ", "\"true \""},
        {"   ", "\"   \""},
        {"a=b", "\"a=b\""},
        {"say \"cheese\"  twice", "\"say &quot;cheese&quot;  twice\""},
        {"one blank each", "one blank each"},
        {"\"quoted\"", "&quot;quoted&quot;"},
    };
    for (const TCase& c : cases) {
        TXmlNode root("root");
        root.AddChild("name")->SetText(c.text);
        const std::string text = root.ToString().CStr();
        // The line break after the expected text makes the search match the whole line, so an
        // added or missing quote is noticed.
        EXPECT_NE(text.find(std::string("<name>\n    ") + c.written + "\n"), std::string::npos) << text;
        TXmlNode reread;
        reread.ParseString(text.c_str());
        ASSERT_NE(reread.FindChild("root"), nullptr);
        EXPECT_STREQ(reread.FindChild("root")->GetChildText("name").CStr(), c.text);
        // Written again, the text is the same document.
        EXPECT_EQ(reread.FindChild("root")->ToString().CStr(), text);
    }
}

// Whatever the reader made of a document, the writer writes so that it
// reads back as the same tree: comments and declarations inside elements,
// names and unquoted values that came from references.
TEST(XmlWrite, WhatWasReadIsWrittenSoThatItReadsBackTheSame)
{
    // References can put characters into names and values that would otherwise end them: p&#32;q
    // is one name with a blank in it, and e&#47; ends in a slash that closes nothing. The writer
    // has to put these out as references again, or <b/> and the elements after it would land
    // elsewhere in the tree.
    const char* documents[] = {
        "<a><!-- note --><b>1</b><?xml version=\"1.0\"?><c/></a>",
        "<a><p&#32;q><b/></p&#32;q><c&#61;d/><e&#47;>x</e&#47;><f/></a>",
        "<a><&#47;g>y</&#47;g><h/></a>",
        "<a k=x&#47; l=&#32; m=&#61;><b/></a>",
        "<a &#32;=1 &#47;=2><b/></a>",
        "<a><!--&#32;x>z</a>",
        "<a>\"  two  \" words = <b>t</b></a>",
        "<a k=1 &#0;=2><&#0;x><b/></&#0;x><c/></a>",
    };
    for (const char* document : documents) {
        TXmlNode first;
        first.ParseString(document);
        ASSERT_EQ(first.ChildCount(), 1u) << document;
        const std::string written = first.ChildAt(0)->ToString().CStr();
        TXmlNode again;
        again.ParseString(written.c_str());
        ASSERT_EQ(again.ChildCount(), 1u) << written;
        // The second writing is compared with the first, not with the source, whose layout and
        // spelling the writer does not keep.
        EXPECT_EQ(std::string(again.ChildAt(0)->ToString().CStr()), written) << document;
    }
}

TEST(XmlWrite, SizeHintGrowsToTheWrittenLength)
{
    TXmlNode root("root");
    // The text lines alone come to over 8000 bytes, well past the 4096 checked below.
    for (int i = 0; i < 300; ++i)
        root.AddChild("child")->SetText("some text to fill the document");
    TString first = root.ToString();
    EXPECT_GT(first.Length(), 4096);
    TString second = root.ToString();
    EXPECT_EQ(first, second);
    // The one more is for the terminating zero.
    EXPECT_GE(second.Capacity(), second.Length() + 1);
}

TEST(XmlUnescape, ReferencesAndTheStartFlag)
{
    struct TCase {
        std::string in;
        std::string out;
        // Whether the text begins with a reference that was decoded. One further on, as in
        // "x&amp;", does not count.
        bool started;
    };
    // Numbers wrap at 256, so 321 - 256 = 65 is "A". Digits count up to the first other character
    // and the rest is skipped up to the ";", so "&#65abc;z" gives "Az". Without a ";" or with an
    // unknown name the text stays as it is.
    const TCase cases[] = {
        {"&amp;x", "&x", true},
        {"x&amp;", "x&", false},
        {"&#65;", "A", true},
        {"&#321;", "A", true},  // modulo 256
        {"&#65abc;z", "Az", true},
        {"&#65", "&#65", false},  // no ';' after it
        {"&unknown;", "&unknown;", false},
        {"&", "&", false},
        {"&lt", "&lt", false},
    };
    for (const TCase& c : cases) {
        // The function works in place, so each case gets a copy that it may overwrite.
        std::string buffer = c.in;
        int length = int(buffer.size());
        // Starts as the opposite of what is expected, so a call that never set the flag would
        // fail.
        bool started = !c.started;
        XmlUnescape(buffer.data(), &length, &started);
        // The buffer keeps its old size; the length handed back tells how much of it still counts.
        EXPECT_EQ(buffer.substr(0, size_t(length)), c.out) << c.in;
        EXPECT_EQ(started, c.started) << c.in;
    }
}

namespace {

// Adds to the file layer what these tests share: writing a file under a user path, packing a text
// and overwriting a number in the packed header.
class XmlFileTest : public FileLayerTest {
protected:
    void WriteUserFile(const char* name, const std::string& bytes)
    {
        TFile file;
        ASSERT_TRUE(file.Open(name, kFileWriteBinary));
        ASSERT_EQ(file.Write(bytes.data(), long(bytes.size())), long(bytes.size()));
    }

    static std::string Zxml(const std::string& text)
    {
        // The packed block becomes a string of bytes, zeros included, so that tests can patch and
        // cut it.
        std::vector<char> block = PackZxml(text.data(), text.size());
        return std::string(block.begin(), block.end());
    }

    static void SetU32(std::string& block, size_t at, uint32_t value)
    {
        // Numbers in the header are stored lowest byte first. The packed size is at offset 4 and
        // the text size at 8, after the four letters "ZXML", and the packed bytes start at 12.
        for (int i = 0; i < 4; ++i)
            block[at + size_t(i)] = char(value >> (8 * i));
    }

    // Holds a quoted and an unquoted value, a reference and layout blanks, so both ways of loading
    // have something to get wrong.
    static const char* Sample() { return "<data>\n  <grape kind=\"red\" yield=3>Merlot &amp; more</grape>\n</data>\n"; }
};

}  // namespace

TEST_F(XmlFileTest, WrittenTreeReadsBackFromAFile)
{
    TXmlNode root("catalogue");
    TXmlNode* grape = root.AddChild("grape");
    grape->SetAttribute("name", "Riesling");
    grape->SetText("white & dry");
    TString text = root.ToString();
    WriteUserFile("user:cat.xml", text.CStr());

    TXmlNode document;
    ASSERT_TRUE(document.LoadFile("user:cat.xml"));
    EXPECT_EQ(Describe(document), "(catalogue(grape[name=Riesling(q)]{white & dry}))");
    // A file that does not exist makes the load fail; it does not give an empty document.
    EXPECT_FALSE(TXmlNode().LoadFile("user:absent.xml"));
}

TEST_F(XmlFileTest, ZxmlFileAndItsTextGiveTheSameTree)
{
    WriteUserFile("user:plain.xml", Sample());
    WriteUserFile("user:packed.xml", Zxml(Sample()));
    TXmlNode plain;
    TXmlNode packed;
    ASSERT_TRUE(plain.LoadFile("user:plain.xml"));
    ASSERT_TRUE(packed.LoadFile("user:packed.xml"));
    EXPECT_EQ(Describe(packed), Describe(plain));
    EXPECT_EQ(Describe(plain), "(data(grape[kind=red(q)][yield=3]{Merlot & more}))");

    std::string block = Zxml(Sample());
    TXmlNode fromMemory;
    // The caller gives no length here. The small packed size has zero bytes in the header, so the
    // end cannot be found by looking for a zero and has to come from the header.
    fromMemory.ParseString(block.c_str());
    EXPECT_EQ(Describe(fromMemory), Describe(plain));
}

TEST_F(XmlFileTest, ZxmlWithAPackedSizePastItsBytesYieldsNothing)
{
    std::string block = Zxml(Sample());
    // The block's full size includes the 12 bytes of header, which the stated size must not count.
    SetU32(block, 4, uint32_t(block.size()));  // 12 more than present
    WriteUserFile("user:short.xml", block);
    TXmlNode document;
    EXPECT_FALSE(document.LoadFile("user:short.xml"));
    EXPECT_FALSE(document.HasChildren());
    EXPECT_TRUE(LogHas("packed bytes but holds"));

    // Seven bytes end inside the packed size, before there is a whole header to read.
    WriteUserFile("user:cut.xml", block.substr(0, 7));
    EXPECT_FALSE(document.LoadFile("user:cut.xml"));
    EXPECT_FALSE(document.HasChildren());
}

TEST_F(XmlFileTest, ZxmlStatingAHugeSizeIsRefusedBeforeAllocating)
{
    std::string block = Zxml(Sample());
    // Nearly 4 GB is claimed by a block of a few bytes. The log line shows that the stated size
    // itself was the reason to refuse, not a failed inflate.
    SetU32(block, 8, 0xFFFFFFF0u);
    TXmlNode document;
    EXPECT_FALSE(document.ParseZxml(block.data(), block.size()));
    EXPECT_TRUE(LogHas("more than the 67108864 allowed"));
    // One byte above the limit is refused as well, which pins the exact border.
    SetU32(block, 8, kZxmlMaxTextSize + 1);
    EXPECT_FALSE(document.ParseZxml(block.data(), block.size()));
    EXPECT_FALSE(document.HasChildren());
}

TEST_F(XmlFileTest, OnlyWhatWasInflatedIsParsed)
{
    // The header claims more text than the stream holds: the parse sees only
    // the real text, never the rest of the buffer.
    std::string block = Zxml("<a>short</a>");
    // The text is 12 bytes long and the header now claims 5000. Too large a claim is no error; the
    // count of bytes really inflated decides what is parsed.
    SetU32(block, 8, 5000);
    TXmlNode document;
    EXPECT_TRUE(document.ParseZxml(block.data(), block.size()));
    EXPECT_EQ(Describe(document), "(a{short})");

    // Claiming less than the stream holds fails to inflate: nothing is parsed.
    std::string small = Zxml("<a>a longer text than four bytes</a>");
    // Four bytes of room cannot take the text, and a cut-off text is not parsed in part.
    SetU32(small, 8, 4);
    TXmlNode none;
    EXPECT_FALSE(none.ParseZxml(small.data(), small.size()));
    EXPECT_FALSE(none.HasChildren());

    std::string garbage = "ZXML" + std::string(8, '\0') + "not zlib";
    // The stated 8 bytes are just the length of "not zlib", so the size checks pass and it is the
    // inflating that fails.
    SetU32(garbage, 4, 8);
    SetU32(garbage, 8, 100);
    EXPECT_FALSE(none.ParseZxml(garbage.data(), garbage.size()));
    EXPECT_TRUE(LogHas("does not inflate"));
}

TEST_F(XmlFileTest, EmptyTextPacksAndInflates)
{
    std::vector<char> block = PackZxml("", 0);
    // Starts with a byte in it, to show that the call empties what the vector held before.
    std::vector<char> text{'x'};
    // An empty text is a success, so callers must go by the result and not by whether text came
    // out.
    EXPECT_TRUE(InflateZxml(block.data(), block.size(), &text));
    EXPECT_TRUE(text.empty());
}
