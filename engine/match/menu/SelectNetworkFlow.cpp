// SelectNetworkFlow.cpp -- the network select flow: host or join, the character, the
// host's stage, waiting for the peer and the exchange of the choices and the seed.
//
// On the wire every value is a 32-bit little-endian integer, sent in pairs:
//   joining side -> host: {character, palette}
//   host -> joining side: {stage, seed}, then {character, palette}
// Afterwards both machines hold the host's character in slot 0 and the joining player's
// in slot 4. What the peer sends is checked before anything is kept (character: a loaded
// entry; palette: 1 to 12; stage: -1 or an existing stage); a bad value, a failed send or
// receive, or a peer silent for the stall timeout (kNetStallTimeoutMs) drops the peer's
// connection and the screen keeps waiting (the host keeps listening, the joining side
// connects again), so no match starts from it.
#include "engine/match/menu/SelectScreen.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputState.h"
#include "engine/platform/net/NetTimedReceive.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/StandardRandom.h"

#include <cstdint>

namespace {

constexpr uint32_t kButtons = 0x3F0;
constexpr int kPaletteMin = 1, kPaletteMax = 12;

struct NetPair {
    int32_t first = 0, second = 0;
};

void PutLe32(uint8_t* out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetLe32(const uint8_t* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

bool SendPair(int32_t first, int32_t second) {
    uint8_t bytes[8];
    PutLe32(bytes, first);
    PutLe32(bytes + 4, second);
    return NetSendAll(bytes, sizeof bytes) == 0;
}

// A peer that stops sending fails the receive after the stall timeout instead of holding
// the screen (and the window) for ever.
bool ReceivePair(int slot, NetPair& pair) {
    uint8_t bytes[8];
    if (NetReceiveTimed(NetSlotSocket(slot), bytes, sizeof bytes, kNetStallTimeoutMs, NetWait::SinceLastByte) != 0)
        return false;
    pair.first = GetLe32(bytes);
    pair.second = GetLe32(bytes + 4);
    return true;
}

// A character and palette a peer may name.
bool ValidCharacterPair(const NetPair& pair) {
    return GetSelectDef().IsCharacterEntry(pair.first) && pair.second >= kPaletteMin && pair.second <= kPaletteMax;
}

bool ValidStage(int32_t stage) { return stage == -1 || (stage >= 0 && stage < GetSelectDef().StageCount()); }

}  // namespace

int SelectScreen::FlowNetwork() {
    switch (state_) {
    case kSelNetChoice: return NetworkChoose();
    case kSelNetCharacter: return NetworkCharacter();
    case kSelNetStage: return NetworkStage();
    case kSelNetWait: return NetworkWait();
    default: NetClose(); return kMenuTitle;
    }
}

int SelectScreen::NetworkChoose() {
    const uint32_t pressed = Pressed(0);
    // Up and down in the same frame toggle twice: no change.
    if (pressed & kInputUp) networkChoice_ ^= 1;
    if (pressed & kInputDown) networkChoice_ ^= 1;
    if (pressed & kInputEscape) {
        PlaySound(Tree("cancel"), "");
        return kMenuTitle;
    }
    if (pressed & kButtons) state_ = kSelNetCharacter;
    return 0;
}

int SelectScreen::NetworkCharacter() {
    const int result = MoveCursor(0, 0, 0);
    if (result == 1) return kMenuTitle;
    if (result != 2) return 0;
    for (int slot = 0; slot < kSlots; ++slot) SetSelectedCharacter(slot, -1);
    SetSelectedCharacter(0, slots_[0].resolved);
    SetSelectedCharacter(kSlotsPerSide, slots_[0].resolved);
    ResetTeamSetup();
    SetSelectedPalette(kSlotsPerSide, GetSelectedPalette(0));
    KeyTreeNode* tree = &systemDef_->selectTree;
    const int port = KeyTreeNode::GetInt(tree, "network.host.port", 0, kNetDefaultPort);
    if (networkChoice_ == kNetHost) {
        state_ = kSelNetStage;
    } else if (NetResolve(KeyTreeNode::GetString(tree, "network.host.ip", 0, "127.0.0.1"), port) == 0) {
        state_ = kSelNetWait;
    }
    // A failed resolve leaves the player on the grid to choose again.
    return 0;
}

int SelectScreen::NetworkStage() {
    const int result = UpdateStageSelect(0);
    if (result == 1) return kMenuTitle;
    if (result != 2) return 0;
    GetSelection().selectedStage = stage_.index;
    const int port = KeyTreeNode::GetInt(&systemDef_->selectTree, "network.host.port", 0, kNetDefaultPort);
    // A failed listen keeps the host here with the stage chosen: only Escape leaves.
    if (NetHost(port) == 0) state_ = kSelNetWait;
    return 0;
}

int SelectScreen::NetworkWait() {
    if (Pressed(0) & kInputEscape) {
        PlaySound(Tree("cancel"), "");
        state_ = kSelNetCancel;
        return 0;
    }
    // A host whose new peer failed the greeting keeps listening for another.
    if (NetPoll() < 0 && networkChoice_ != kNetHost) {
        state_ = kSelNetCharacter;
        return 0;
    }
    if (!NetIsConnected()) return 0;
    return networkChoice_ == kNetHost ? ExchangeAsHost() : ExchangeAsJoiner();
}

int SelectScreen::ExchangeAsJoiner() {
    NetPair stageSeed, host;
    if (!SendPair(GetSelectedCharacter(0), GetSelectedPalette(0))) return NetworkFailed();
    if (!ReceivePair(kNetClientSlot, stageSeed) || !ReceivePair(kNetClientSlot, host)) return NetworkFailed();
    if (!ValidStage(stageSeed.first) || !ValidCharacterPair(host)) return NetworkFailed();
    GetSelection().selectedStage = stageSeed.first;
    SeedGameRandom(stageSeed.second);
    SetSelectedCharacter(0, host.first);
    SetSelectedPalette(0, host.second);
    return kMenuFight;
}

int SelectScreen::ExchangeAsHost() {
    const int32_t seed = StandardRandom();
    SeedGameRandom(seed);
    NetPair peer;
    if (!SendPair(GetSelection().selectedStage, seed)) return NetworkFailed();
    if (!SendPair(GetSelectedCharacter(0), GetSelectedPalette(0))) return NetworkFailed();
    if (!ReceivePair(kNetPeerSlot, peer) || !ValidCharacterPair(peer)) return NetworkFailed();
    SetSelectedCharacter(kSlotsPerSide, peer.first);
    SetSelectedPalette(kSlotsPerSide, peer.second);
    return kMenuFight;
}

int SelectScreen::NetworkFailed() {
    NetCloseSlot(networkChoice_ == kNetHost ? kNetPeerSlot : kNetClientSlot);
    return 0;
}
