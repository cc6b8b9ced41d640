#include "ActionLink.h"

namespace {

template <class T> void Follow(T& client, const T& previous, const T& current) {
    if (client == previous)
        client = current;
}

} // namespace

TActionLink::TActionLink(TAction* Action, Reader read, Writer write)
    : action_(Action)
    , read_(std::move(read))
    , write_(std::move(write))
    , last_(Action->Values()) {
    connection_ = QObject::connect(Action, &TAction::Changed, Action, [this] { ActionChanged(); });
    write_(last_);
}

TActionLink::~TActionLink() { QObject::disconnect(connection_); }

bool TActionLink::Execute() { return action_ && action_->Execute(); }

void TActionLink::Update() {
    if (action_)
        action_->Update();
}

void TActionLink::ActionChanged() {
    const TActionValues& current = action_->Values();
    TActionValues client = read_();
    Follow(client.Caption, last_.Caption, current.Caption);
    Follow(client.Hint, last_.Hint, current.Hint);
    Follow(client.Enabled, last_.Enabled, current.Enabled);
    Follow(client.Visible, last_.Visible, current.Visible);
    Follow(client.Checked, last_.Checked, current.Checked);
    Follow(client.ImageIndex, last_.ImageIndex, current.ImageIndex);
    Follow(client.ShortCut, last_.ShortCut, current.ShortCut);
    last_ = current;
    write_(client);
}
