// The test server's user forms, their controls and the loaded-forms collection.
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "server_members.h"
#include "test_server.h"

namespace kalvo::testing {

namespace {

using namespace members;

// Controls: Count, and the default member by name or (0-based) index.
void DescribeContainer(TestServer& server, ServerObject& o, host::ControlContainer& c) {
    // Each read of Controls builds a new transient collection through Collection; its Count and
    // default member call the container at the time they are used, so they see controls added or
    // removed after the read.
    Prop(o, "Controls", [&server, &c] {
        return Collection(
            server, "Controls", [&c] { return c.ControlCount(); },
            [&c](const rt::Variant& key) {
                // A string key goes to the name lookup and any other key goes through CLng to
                // ControlAt. For example, "txtLen" finds a control by name and 2 picks by
                // position, but the string "2" is treated as a name.
                return Obj(key.IsString() ? c.Controls(key.AsString()) : c.ControlAt(rt::CLng(key)));
            });
    });
}

// Every lambda captures the form by reference, so the form must outlive the server object `o`.
// Properties given only a getter leave the Putter empty, which makes them read-only.
void DescribeForm(TestServer& server, ServerObject& o, host::Form& f) {
    // The form's own type name is reported rather than a fixed "Form", so a script sees each
    // form's distinct type.
    o.SetTypeName(f.TypeName());
    DescribeContainer(server, o, f);
    Prop(o, "Name", [&f] { return f.Name(); });
    Prop(
        o, "Caption", [&f] { return f.Caption(); }, [&f](auto& v) { f.SetCaption(rt::CStr(v)); });
    Prop(
        o, "Visible", [&f] { return f.Visible(); }, [&f](auto& v) { f.SetVisible(rt::CBool(v)); });
    // Modal may be given at position 0 or by name; when it is absent, Show receives 1.
    Action(o, "Show", [&f](ServerCall& c) { f.Show(c.Has(0, "Modal") ? rt::CLng(c.Arg(0, "Modal")) : 1); });
    Action(o, "Hide", [&f](ServerCall&) { f.Hide(); });
    Action(o, "SetFocus", [&f](ServerCall&) { f.SetFocus(); });
    Prop(o, "ActiveControl", [&f] { return Obj(f.ActiveControl()); });
    Prop(
        o, "Left", [&f] { return f.Left(); }, [&f](auto& v) { f.SetLeft(rt::CDbl(v)); });
    Prop(
        o, "Top", [&f] { return f.Top(); }, [&f](auto& v) { f.SetTop(rt::CDbl(v)); });
    Prop(
        o, "Width", [&f] { return f.Width(); }, [&f](auto& v) { f.SetWidth(rt::CDbl(v)); });
    Prop(
        o, "Height", [&f] { return f.Height(); }, [&f](auto& v) { f.SetHeight(rt::CDbl(v)); });
    // InsideWidth and InsideHeight have no setter, so they are read-only.
    Prop(o, "InsideWidth", [&f] { return f.InsideWidth(); });
    Prop(o, "InsideHeight", [&f] { return f.InsideHeight(); });
    Prop(
        o, "ScrollBars", [&f] { return f.ScrollBars(); }, [&f](auto& v) { f.SetScrollBars(rt::CLng(v)); });
    Prop(
        o, "ScrollWidth", [&f] { return f.ScrollWidth(); }, [&f](auto& v) { f.SetScrollWidth(rt::CDbl(v)); });
    Prop(
        o, "ScrollHeight", [&f] { return f.ScrollHeight(); }, [&f](auto& v) { f.SetScrollHeight(rt::CDbl(v)); });
    Prop(
        o, "ScrollLeft", [&f] { return f.ScrollLeft(); }, [&f](auto& v) { f.SetScrollLeft(rt::CDbl(v)); });
    Prop(
        o, "ScrollTop", [&f] { return f.ScrollTop(); }, [&f](auto& v) { f.SetScrollTop(rt::CDbl(v)); });
    Prop(
        o, "StartUpPosition", [&f] { return f.StartUpPosition(); },
        [&f](auto& v) { f.SetStartUpPosition(rt::CLng(v)); });
}

// Every control gets the same full member set, whatever its type. Whether a given member works is
// left to host::Control.
void DescribeControl(TestServer& server, ServerObject& o, host::Control& c) {
    o.SetTypeName(std::string(c.TypeName()));
    // A control is described as a container too, so Controls can be read on any control.
    DescribeContainer(server, o, c);
    Prop(o, "Name", [&c] { return c.Name(); });
    Prop(o, "Parent", [&c] { return Obj(c.Parent()); });
    // Value hands the Variant to SetValue unconverted, while Text and Caption convert with CStr
    // first.
    Prop(
        o, "Value", [&c] { return c.Value(); }, [&c](auto& v) { c.SetValue(v); });
    Prop(
        o, "Text", [&c] { return c.Text(); }, [&c](auto& v) { c.SetText(rt::CStr(v)); });
    Prop(
        o, "Caption", [&c] { return c.Caption(); }, [&c](auto& v) { c.SetCaption(rt::CStr(v)); });
    Prop(
        o, "Enabled", [&c] { return c.Enabled(); }, [&c](auto& v) { c.SetEnabled(rt::CBool(v)); });
    Prop(
        o, "Visible", [&c] { return c.Visible(); }, [&c](auto& v) { c.SetVisible(rt::CBool(v)); });
    Prop(
        o, "BackColor", [&c] { return c.BackColor(); }, [&c](auto& v) { c.SetBackColor(rt::CLng(v)); });
    Prop(
        o, "Locked", [&c] { return c.Locked(); }, [&c](auto& v) { c.SetLocked(rt::CBool(v)); });
    Action(o, "SetFocus", [&c](ServerCall&) { c.SetFocus(); });
    Prop(
        o, "GroupName", [&c] { return c.GroupName(); }, [&c](auto& v) { c.SetGroupName(rt::CStr(v)); });
    Action(o, "Clear", [&c](ServerCall&) { c.Clear(); });
    // AddItem passes argument 0 through as it is, with no conversion.
    Action(o, "AddItem", [&c](ServerCall& call) { c.AddItem(call.Arg(0)); });
    Prop(o, "ListCount", [&c] { return c.ListCount(); });
    // List is registered as a method rather than a property because it needs an index argument,
    // which is converted with CLng.
    Method(o, "List", [&c](ServerCall& call) { return c.List(rt::CLng(call.Arg(0))); });
    Prop(
        o, "ListIndex", [&c] { return c.ListIndex(); }, [&c](auto& v) { c.SetListIndex(rt::CLng(v)); });
    // Unlike Controls, Pages always converts its key with CLng, so a page cannot be looked up by
    // name.
    Prop(o, "Pages", [&server, &c] {
        return Collection(
            server, "Pages", [&c] { return c.PageCount(); },
            [&c](const rt::Variant& i) { return Obj(c.Pages(rt::CLng(i))); });
    });
}

// The default member takes only an index, converted with CLng. Add takes a name converted with
// CStr and returns the new form as an object.
void DescribeUserForms(ServerObject& o, host::UserForms& forms) {
    o.SetTypeName("UserForms");
    Prop(o, "Count", [&forms] { return forms.Count(); });
    Method(o, "", [&forms](ServerCall& c) { return Obj(forms.Item(rt::CLng(c.Arg(0)))); });
    Method(o, "Add", [&forms](ServerCall& c) { return Obj(forms.Add(rt::CStr(c.Arg(0)))); });
}

}  // namespace

// Form is tried before Control, so an object that is both is described as a form.
void DescribeFormsPart(TestServer& server, ServerObject& o, rt::Object& embedded) {
    if (auto* form = dynamic_cast<host::Form*>(&embedded)) {
        DescribeForm(server, o, *form);
    } else if (auto* control = dynamic_cast<host::Control*>(&embedded)) {
        DescribeControl(server, o, *control);
    } else if (auto* forms = dynamic_cast<host::UserForms*>(&embedded)) {
        DescribeUserForms(o, *forms);
    } else {
        // Anything unmatched gets the type name "Object" and no members.
        o.SetTypeName("Object");
    }
}

}  // namespace kalvo::testing
