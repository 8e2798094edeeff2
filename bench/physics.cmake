ostrel_add_benchmark(ostrel_physics_bench ${CMAKE_CURRENT_SOURCE_DIR}/PhysicsBench.cpp)
