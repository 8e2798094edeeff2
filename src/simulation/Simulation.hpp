#pragma once

#include "core/SeatInput.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Component;
class GameObject;
class GameObjectManager;
class PhysicsManager;
class PlayerController;
class UpdateManager;

// The world as a function of its seed and of what each seat holds on each
// step: a game started on a seed and advanced with the same inputs is the
// same game, in the window or without one, live, replayed or simulated
// again from a snapshot. Only the simulation's own components take part;
// what only shows or sounds is updated outside its steps.
class Simulation
{
public:
    static constexpr unsigned seatCount = 4;
    // Every number of the game is tuned for this step.
    static constexpr float stepTime = 1.0f / 60;

    // Finds the world the asset loading (or a headless build) made in the
    // registries: the objects it steps and keeps, the players' seats and the
    // physics pass. Again after anything adds objects.
    void attach(GameObjectManager& objects, UpdateManager& updates, PhysicsManager& physics);

    // A new game on the seed: every object of play back to its start, the
    // generator seeded, no step taken. The players of seats not in play sit
    // it out, switched off, and the spawners hold fire for holdFireSteps.
    void start(std::uint64_t seed);
    // One step of the fixed step's length: the seats' inputs steer the
    // players, then the physics pass, then every simulated component of
    // every active object in the update list, in its order. The step's
    // events replace the last step's.
    void advance(const StepInputs& inputs);

    // The whole state of the world: bodies, contacts in flight, bullets and
    // the pool, controllers, spawners, scores, the generator, the steps
    // taken and whether the game is over. Restoring it makes the next
    // advance go on exactly as it did from there.
    void save(std::vector<std::uint8_t>& snapshot) const;
    // False, with the world in no state to trust, for bytes that are not a
    // snapshot of this world.
    bool load(const std::vector<std::uint8_t>& snapshot);
    // The checksum of the state as save writes it.
    std::uint64_t checksum() const;

    // The player of the seat, or null when no player of the map sits there.
    PlayerController* seat(unsigned index) const;
    // What the seats' players hold for this step, from the input registry's
    // latest poll.
    StepInputs takeSeatInputs();

    // What start gives the game: the seats whose players take part, a bit
    // per seat (seat 1 the lowest), and how many steps pass before the first
    // volley can come.
    std::uint8_t seatsInPlay = allSeats;
    std::uint32_t holdFireSteps = 0;
    static constexpr std::uint8_t allSeats = 0xF;

    // Steps since the start.
    std::uint32_t steps = 0;
    // No player is left (or the map has none): the game is over.
    bool over = false;
    // Whether every step puts the bullets' objects where the bullets are,
    // for a screen to draw. A world without a screen leaves them parked.
    bool showsBullets = true;
    // Whether advance takes the checksum of every step. A replay checked
    // for its end alone has no need of it.
    bool checksumEveryStep = true;
    // The checksum after the latest step (or the start), when taken.
    std::uint64_t latestChecksum = 0;

private:
    // An object the steps update, with its simulated components.
    struct SteppedObject
    {
        GameObject* object;
        std::size_t firstComponent;
        std::size_t componentCount;
    };

    bool anyPlayerActive() const;
    // The state into the start of `bytes`; how many bytes it took.
    std::size_t writeState(std::vector<std::uint8_t>& bytes) const;

    GameObjectManager* objects = nullptr;
    PhysicsManager* physics = nullptr;
    std::vector<SteppedObject> stepped;
    std::vector<Component*> steppedComponents;
    // The objects a snapshot keeps, by their place in it, with their
    // simulated components.
    std::vector<std::shared_ptr<GameObject>> kept;
    std::vector<std::vector<Component*>> keptComponents;
    std::unordered_map<const GameObject*, std::uint32_t> places;
    std::array<PlayerController*, seatCount> seats{};
    std::vector<GameObject*> players;
    // The checksum's bytes, kept so that a step allocates nothing.
    mutable std::vector<std::uint8_t> scratch;
};
